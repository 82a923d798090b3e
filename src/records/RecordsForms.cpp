#include "records/RecordsForms.h"

#include "app/MdiChild.h"
#include "platform/ui/Twips.h"

#include <QSize>

namespace quorvel {

void ShowRecordsWindow(QWidget* form)
{
    // The size the window gave itself is its outer size, which its frame takes over.
    const QSize size = form->size();
    ShowMdiChild(form);
    if (QWidget* outer = OuterWindow(form); outer != form)
        outer->resize(size);
}

void SizeWindowTwips(QWidget* form, int width, int height)
{
    QWidget* outer = OuterWindow(form);
    if (outer->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    outer->resize(ui::twipsToPixels(width), ui::twipsToPixels(height));
}

} // namespace quorvel
