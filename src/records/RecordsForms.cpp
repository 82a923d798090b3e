#include "records/RecordsForms.h"

#include <QSize>

namespace quorvel {

void ShowRecordsWindow(QWidget* form)
{
    // The size the window gave itself is its outer size, which its frame takes over, though never
    // below what the window's controls need.
    const QSize size = form->size();
    ShowMdiChild(form);
    if (QWidget* outer = OuterWindow(form); outer != form)
        outer->resize(size.expandedTo(outer->minimumSizeHint()));
}

} // namespace quorvel
