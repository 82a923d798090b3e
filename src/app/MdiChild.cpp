#include "app/MdiChild.h"

#include "app/mdiMainForm.h"
#include "platform/ui/FormsRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace quorvel {

void ShowMdiChild(QWidget* form)
{
    if (!form)
        return;
    mdiMainForm* main = mdiMainForm::instance();
    if (main && !qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        QMdiSubWindow* frame = main->mdiArea()->addSubWindow(form);
        // The frame goes with its window.
        frame->setAttribute(Qt::WA_DeleteOnClose);
    }
    ui::activateForm(form);
}

QWidget* OuterWindow(QWidget* form)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    return frame ? static_cast<QWidget*>(frame) : form;
}

} // namespace quorvel
