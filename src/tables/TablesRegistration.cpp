/*
 * Connects the menu commands of the main window to the functions that open the code-table windows.
 * RegisterTables binds each command name to its handler and fills two start-up hooks, so it has to
 * run before either can open anything here. Handlers for windows that exist once look for an open
 * one by name and create a window only when there is none. The code-table editors share one class
 * and are told apart by caption instead. Many handlers run inside ReportErrors, while the
 * manufacturer and object-type lists go straight to OpenAbbreviationList.
 */
#include "tables/TablesRegistration.h"

#include "app/MdiChild.h"
#include "app/ReportErrors.h"
#include "app/StartUpWindows.h"
#include "app/MenuCommands.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "tables/ConfigTableStore.h"
#include "tables/FormSupport.h"
#include "tables/ProjectLogo.h"
#include "tables/Tables.h"
#include "tables/mdiConfigCompany.h"
#include "tables/mdiConfigTable.h"
#include "tables/frmUpdateUoM.h"
#include "tables/mdiDefault.h"
#include "tables/mdiOrigManufacturer.h"
#include "tables/mdiConfigProject.h"
#include "tables/mdiConfiguration.h"
#include "tables/mdiPassWord.h"
#include "tables/mdiPersons.h"

namespace quorvel {

namespace {

// Brings the open window of this name to the front; false when none is open.
bool activateOpen(const QString& name)
{
    // Compared with regard to case, so the callers must spell the name exactly as the window
    // carries it; otherwise the open window is missed and a second one is created.
    QWidget* form = ui::findForm(name, Qt::CaseSensitive);
    if (!form)
        return false;
    ui::activateForm(form);
    return true;
}

// An open code-table editor is known by its caption; otherwise a new editor is set up and shown.
void openCodeTable(CodeTable table)
{
    ReportErrors([&] {
        const CodeTableConfig& config = codeTableConfig(table);
        // A search by class name could not tell a currency editor from a material group editor.
        // Comparing captions lets editors for different tables be open side by side, but only one
        // for each table.
        for (QWidget* form : ui::loadedForms()) {
            if (form->windowTitle() == config.TableDesc) {
                ui::activateForm(form);
                return;
            }
        }
        auto* editor = new mdiConfigTable;
        // Configured before it is shown, so the window already has its table when it appears.
        editor->configure(config);
        ShowMdiChild(editor);
    });
}

} // namespace

void mnuDefaultValues_Click()
{
    ReportErrors([&] {
        if (!activateOpen(QStringLiteral("mdiDefault")))
            ShowMdiChild(new mdiDefault);
    });
}

void mnuSuppManuf_Click()
{
    ReportErrors([&] {
        if (!activateOpen(QStringLiteral("mdiConfigCompany")))
            ShowMdiChild(new mdiConfigCompany);
    });
}

void mnuClassif_Click()
{
    openCodeTable(CodeTable::Classification);
}
void mnuCurrencies_Click()
{
    openCodeTable(CodeTable::Currency);
}
void mnuMaterial_Click()
{
    openCodeTable(CodeTable::MaterialGroup);
}
void mnuPartIndicator_Click()
{
    openCodeTable(CodeTable::PartIndicator);
}
void mnuTypeIndicator_Click()
{
    openCodeTable(CodeTable::SparePartIndicator);
}
void mnuUnitsofMeasure_Click()
{
    openCodeTable(CodeTable::UnitsOfMeasure);
}
// No pick is passed to either list here, because the "Main" and "ObjMain" modes maintain the lists
// and hand nothing back to another window.
void mnuAbbrevTable_Click()
{
    OpenAbbreviationList(QStringLiteral("Main"));
}
void mnuObjectTable_Click()
{
    OpenAbbreviationList(QStringLiteral("ObjMain"));
}

void mnutableOrigManuf_Click()
{
    ReportErrors([&] {
        if (!activateOpen(QStringLiteral("mdiOrigManufacturer")))
            ShowMdiChild(new mdiOrigManufacturer);
    });
}

void mnuPersons_Click()
{
    ReportErrors([&] {
        if (!activateOpen(QStringLiteral("mdiPersons")))
            ShowMdiChild(new mdiPersons);
    });
}

void mnuProjects_Click()
{
    ReportErrors([&] {
        if (!activateOpen(QStringLiteral("mdiConfigProject")))
            ShowMdiChild(new mdiConfigProject);
    });
}

void mnuTablesConfiguration_Click()
{
    ReportErrors([&] {
        if (!activateOpen(QStringLiteral("mdiConfiguration")))
            ShowMdiChild(new mdiConfiguration);
    });
}

void mnuPassword_Click()
{
    ReportErrors([&] {
        if (!activateOpen(QStringLiteral("mdiPassWord")))
            ShowMdiChild(new mdiPassWord);
    });
}

void mnuUpdateUnitsofMeasure_Click()
{
    ReportErrors([&] { ShowUpdateUoM(); });
}

void OpenCompanyEditorForAdd()
{
    // The cast gives null both when no window is found and when the one found is of another class;
    // a new editor is created in either case.
    auto* editor = qobject_cast<mdiConfigCompany*>(ui::findForm(QStringLiteral("mdiConfigCompany"), Qt::CaseSensitive));
    if (!editor)
        editor = new mdiConfigCompany;
    // Loading comes before the add command, and showing comes last, so the editor appears already
    // set to a new company. There is no ReportErrors here, so an error reaches the caller.
    editor->Load();
    editor->setWindowTitle(QStringLiteral("Operating Company Details"));
    editor->cmdAdd_Click();
    ShowMdiChild(editor);
}

// Goes through the menu handler, so an open window is reused and errors are reported in the same
// way.
void OpenDefaultValues()
{
    mnuDefaultValues_Click();
}

void RegisterTables(mdiMainForm& mainForm)
{
    // The names are plain strings, so a mistyped one is not caught when compiling. The two logo
    // commands need lambdas because their handler takes a number, while both delete commands share
    // one function.
    ConnectMenuCommands(mainForm, {
        {"mnuDefaultValues", mnuDefaultValues_Click},
        {"mnuSuppManuf", mnuSuppManuf_Click},
        {"mnuClassif", mnuClassif_Click},
        {"mnuCurrencies", mnuCurrencies_Click},
        {"mnuMaterial", mnuMaterial_Click},
        {"mnuPartIndicator", mnuPartIndicator_Click},
        {"mnuTypeIndicator", mnuTypeIndicator_Click},
        {"mnuUnitsofMeasure", mnuUnitsofMeasure_Click},
        {"mnuAbbrevTable", mnuAbbrevTable_Click},
        {"mnuObjectTable", mnuObjectTable_Click},
        {"mnuUpdateUnitsofMeasure", mnuUpdateUnitsofMeasure_Click},
        {"mnutableOrigManuf", mnutableOrigManuf_Click},
        {"mnuPassword", mnuPassword_Click},
        {"mnuPersons", mnuPersons_Click},
        {"mnuTablesConfiguration", mnuTablesConfiguration_Click},
        {"mnuProjects", mnuProjects_Click},
        {"mnulogo", [] { InsertCompanyLogo(17); }},
        {"mnulogo2", [] { InsertCompanyLogo(18); }},
        {"mnuLogoDelete", DeleteCompanyLogo},
        {"mnuLogoDelete2", DeleteCompanyLogo},
    });
    startUpWindows().openCompanyEditorForAdd = OpenCompanyEditorForAdd;
    startUpWindows().openDefaults = OpenDefaultValues;
}

} // namespace quorvel
