#include "coding/CodingRegistration.h"

#include "app/MdiChild.h"
#include "app/MenuCommands.h"
#include "app/ReportErrors.h"
#include "coding/frmCodeSpKeuzes.h"
#include "coding/frmConfigBoM.h"
#include "platform/ui/FormsRegistry.h"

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
    ConnectMenuCommands(mainForm, {
        {"mnuCodeSpKeuzes", mnuCodeSpKeuzes_Click},
        {"mnuConfigBoM", mnuConfigBoM_Click},
    });
}

} // namespace quorvel
