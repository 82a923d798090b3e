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
    ui::registerForm(form);
    form->setAttribute(Qt::WA_DeleteOnClose);
    mdiMainForm* main = mdiMainForm::instance();
    if (main && !qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        QMdiSubWindow* frame = main->mdiArea()->addSubWindow(form);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        // A window that closes itself goes with its frame; an empty frame never stays behind.
        QObject::connect(form, &QObject::destroyed, frame, &QObject::deleteLater);
    }
    ui::activateForm(form);
}

QWidget* OuterWindow(QWidget* form)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return frame;
    return form;
}

} // namespace quorvel
