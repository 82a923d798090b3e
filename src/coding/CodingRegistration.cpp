#include "coding/CodingRegistration.h"

#include "app/MdiChild.h"
#include "app/ReportErrors.h"
#include "app/mdiMainForm.h"
#include "coding/frmCodeSpKeuzes.h"
#include "coding/frmConfigBoM.h"
#include "platform/ui/FormsRegistry.h"

#include <QAction>

namespace quorvel {

namespace {

// Brings the open window of this name to the front, or loads a new one and shows it.
template <class Form>
void showOnce(const QString& name)
{
    ReportErrors([&] {
        if (QWidget* open = ui::findForm(name, Qt::CaseSensitive)) {
            ui::activateForm(open);
            return;
        }
        auto* window = new Form;
        window->Form_Load();
        ShowMdiChild(window);
    });
}

} // namespace

void mnuCodeSpKeuzes_Click()
{
    showOnce<frmCodeSpKeuzes>(QStringLiteral("frmCodeSpKeuzes"));
}

void mnuConfigBoM_Click()
{
    showOnce<frmConfigBoM>(QStringLiteral("frmConfigBoM"));
}

void RegisterCoding(mdiMainForm& mainForm)
{
    const std::pair<const char*, void (*)()> commands[] = {
        {"mnuCodeSpKeuzes", mnuCodeSpKeuzes_Click},
        {"mnuConfigBoM", mnuConfigBoM_Click},
    };
    for (const auto& [name, handler] : commands) {
        if (QAction* item = mainForm.menuItem(QString::fromLatin1(name)))
            QObject::connect(item, &QAction::triggered, &mainForm, handler);
    }
}

} // namespace quorvel
