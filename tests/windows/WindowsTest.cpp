#include "advice/AdviceRegistration.h"
#include "advice/mdiMatchSpare.h"
#include "advice/mdiSpAdvice.h"
#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/StartUpWindows.h"
#include "app/frmBusy.h"
#include "app/frmInvalidDateFormat.h"
#include "app/frmProgress.h"
#include "app/frmQuestionYesNoYestoAll.h"
#include "app/frmSplash.h"
#include "app/frmWaitForDatabase.h"
#include "app/mdiMainForm.h"
#include "coding/Coding.h"
#include "coding/CodingRegistration.h"
#include "coding/frmEnterCodeRange.h"
#include "exchange/Exchange.h"
#include "overview/OverviewEquipmentPanel.h"
#include "overview/OverviewRegistration.h"
#include "overview/mdiOverview.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TreeView.h"
#include "records/Records.h"
#include "records/RecordsRegistration.h"
#include "records/frmDblTag.h"
#include "records/mdiEquipNumbers.h"
#include "records/mdiOverviewUnits.h"
#include "reports/ReportsRegistration.h"
#include "reports/frmPreviewButtons.h"
#include "reports/frmPrintOptions.h"
#include "spareparts/SpareParts.h"
#include "spareparts/SparePartsRegistration.h"
#include "spareparts/frmRemoveSparePartQuestion.h"
#include "spareparts/mdiChangeSparePrice.h"
#include "support/TestSession.h"
#include "support/WholeControls.h"
#include "tables/TablesRegistration.h"
#include "tables/mdiPassWord.h"
#include "upgrade/UpgradeRegistration.h"
#include "upgrade/frmConvProgress.h"
#include "upgrade/frmConversion.h"
#include "upgrade/frmUnitsUpdated.h"
#include "workbooks/WorkbooksRegistration.h"
#include "workbooks/frmExportSpKeuze.h"
#include "workbooks/frmExportSpKeuze_Supplier.h"
#include "workbooks/frmImportAbbrevSupName.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace quorvel::test {
namespace {

// A window of the program and how the user (or the program) opens it.
class Windows;
struct WindowCase {
    const char* name;
    std::function<void(Windows&)> open;
    const char* form = nullptr; // the window's name, when the case shows it in another state
    bool waits = false;         // the opening waits, with events running, until the window closes

    QString formName() const { return QString::fromLatin1(form ? form : name); }
};

std::ostream& operator<<(std::ostream& out, const WindowCase& c)
{
    return out << c.name;
}

// The supplier's project with a SPIR of main and sub-equipment and spare-part lines, the companies,
// persons and default values the windows list, the overview open in the maximised main window as after
// the program's start, and every subsystem's menu commands connected.
class Windows : public ::testing::TestWithParam<WindowCase> {
public:
    void SetUp() override
    {
        // The lists that show companies and projects show names as long as their columns hold.
        run("INSERT INTO Project (ProjectCode, ProjectName, Operating) VALUES ('####', 'Supplier', 'OpCo'), "
            "('P2', 'Emden Gasaufbereitung 24', 'Gasunie Transport BV')");
        run("INSERT INTO COMPANY (COMPANYID, Name, FocalPoint) VALUES (1, 'Wuppertaler Pumpenbau GmbH 123', "
            "'Dr. Joachim Weißmann'), (2, 'Borg', NULL)");
        run("INSERT INTO DEFAULTS (SupplierCompany, Currency) VALUES (1, 'EUR')");
        run("INSERT INTO PERSON (PersonsName, Department, Phone) VALUES ('Ann', 'QA', '1')");
        run("INSERT INTO OrigSpareManuf (CompanyName, SupplierCode) VALUES ('Acme', 'AC')");
        run("INSERT INTO SPIR (SPIRID, ProjectCode, EquipmSuppl, SupplRef, SPIRDescrip, PurchaseOrder) VALUES "
            "(1, '####', 1, 'R1', 'Pump skid', 'PO-12345')");
        run("INSERT INTO HistSpir (SPIRID, Hist_Currency, Hist_ExchangeRate, Hist_Project, Hist_Oper_Company) "
            "VALUES (1, 'EUR', 1, 'Supplier', 'OpCo')");
        run("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, EquipManuf, NumberUnits) "
            "VALUES (10, 1, 10, 'P-100', 'A', 2, 1), (12, 1, 10, 'Motor', 'M1', 2, 1)");
        run("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo) VALUES "
            "(1, 'Seal', 'Acme', 'S-1'), (2, 'Bearing', 'Borg', 'B-2')");
        run("INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo, SupplCom, SupplInit, SupplNorm, Status) "
            "VALUES (1, 1, 1, '1', '0', '2', 0), (1, 2, 2, '1', '1', '1', 0)");
        run("UPDATE SpirSpare SET SupplierID = SparePartID");
        run("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber) VALUES (10, 'SN-1', 'TAG-1')");
        run("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo) VALUES (10, 1, 2, 'D-1'), "
            "(12, 2, 1, 'D-1')");
        run("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, SupplPrice, "
            "Currency, SupplDelivTime, LeadTime) VALUES (1, 1, 1, 1, 'S-1', 12.5, 'EUR', 3, 21), "
            "(2, 2, 1, 1, 'B-2', 3, 'EUR', 1, 7)");
        cdata().strProject = QStringLiteral("Supplier");

        main = std::make_unique<mdiMainForm>();
        RegisterTables(*main);
        RegisterRecords(*main);
        RegisterSpareParts(*main);
        RegisterExchange(*main);
        RegisterWorkbooks(*main);
        RegisterCoding(*main);
        RegisterAdvice(*main);
        RegisterReports(*main);
        RegisterOverview(*main);
        RegisterUpgrade(*main);
        main->showMaximized();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        owned.clear();
        // The windows hold the test's values: they go without asking what to keep.
        for (QWidget* form : ui::loadedForms())
            if (form != main.get())
                delete OuterWindow(form);
        QApplication::processEvents();
        main.reset();
        startUpWindows() = StartUpWindows{};
    }

    static void run(const char* sql) { cdata().dbCurrent->execute(QString::fromUtf8(sql)); }

    // The menu command the user chooses, whatever state the menu is in.
    void choose(const char* item) const
    {
        const QString name = QString::fromLatin1(item);
        main->setMenuEnabled(name, true);
        main->menuItem(name)->trigger();
    }
    // The overview open on the project, as after the start, with a node selected as the user clicks it:
    // "S1" the SPIR, "E10" its equipment, "A1" a spare-part line.
    mdiOverview* overview(const QString& key = QString()) const
    {
        if (!ui::findForm(QStringLiteral("mdiOverview")))
            choose("mnuSpirOverview");
        auto* window = qobject_cast<mdiOverview*>(ui::findForm(QStringLiteral("mdiOverview")));
        if (!key.isEmpty()) {
            ui::TreeView* tree = window->SpirTreeView();
            tree->Node(QStringLiteral("S1")).setExpanded(true);
            tree->Node(QStringLiteral("E10")).setExpanded(true);
            tree->Node(key).EnsureVisible();
            tree->setSelectedItem(tree->Node(key));
            window->SpirTreeView_Click();
        }
        QApplication::processEvents();
        return window;
    }
    // A window the program makes and shows by itself, kept until the test ends.
    template <class Window>
    Window* own(Window* window)
    {
        owned.emplace_back(window);
        window->show();
        return window;
    }

    // Opens the window of the case and checks it at its opening size with its boxes holding their
    // longest values. A window shown modally, or one the opening waits for, is checked while it waits
    // for its answer, then closed.
    QStringList openAndCheck(const WindowCase& c)
    {
        QStringList faults;
        bool modal = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* shown =
                c.waits ? ui::findForm(c.formName(), Qt::CaseSensitive) : QApplication::activeModalWidget();
            if (!shown || !shown->isVisible() || modal)
                return;
            modal = true;
            EXPECT_EQ(shown->objectName(), c.formName());
            faults = check(shown);
            // Its boxes hold the test's values: it goes without asking what to keep.
            if (auto* dialog = qobject_cast<QDialog*>(shown))
                dialog->reject();
            else
                OuterWindow(shown)->deleteLater();
        });
        watch.start();
        c.open(*this);
        watch.stop();
        if (modal)
            return faults;
        QWidget* window = ui::findForm(c.formName(), Qt::CaseSensitive);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!window && top->objectName() == c.formName() && top->isVisible())
                window = top;
        if (!window) {
            ADD_FAILURE() << c.name << " did not open";
            return faults;
        }
        return check(window);
    }

    std::unique_ptr<mdiMainForm> main;
    std::vector<std::unique_ptr<QWidget>> owned;

private:
    static QStringList check(QWidget* window)
    {
        QApplication::processEvents();
        FillWithLongestValues(window);
        QApplication::processEvents();
        return CutControls(window);
    }

    TestSession session;
};

TEST_P(Windows, ShowEveryTextWholeAtTheirOpeningSize)
{
    const QStringList faults = openAndCheck(GetParam());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Every window of the program with the way the user reaches it: a menu command, a command on the
// overview's selection, or the procedure that shows it. A window that only a deeper step of another
// window shows (a question, a dialog over a grid) is made as that step makes it.
const WindowCase kWindows[] = {
    // The main window and what the start shows.
    {"mdiMainForm", [](Windows&) {}},
    {"frmSplash", [](Windows& w) { w.own(new frmSplash); }},
    {"frmAbout", [](Windows& w) { w.choose("mnuAbout"); }},
    {"mdiOverview", [](Windows& w) { w.overview(); }},
    {"mdiOverviewSpir", [](Windows& w) { w.overview(QStringLiteral("S1")); }, "mdiOverview"},
    {"mdiOverviewEquipment", [](Windows& w) { w.overview(QStringLiteral("E10")); }, "mdiOverview"},
    {"mdiOverviewSparePart", [](Windows& w) { w.overview(QStringLiteral("A1")); }, "mdiOverview"},
    {"mdiProjInfo", [](Windows& w) { w.overview(QStringLiteral("S1"))->cmdSpirHistory_Click(); }},
    // SPIRs and equipment.
    {"mdiSpir",
     [](Windows& w) {
         w.overview();
         w.choose("mnuSPIR");
     }},
    {"mdiEquipment",
     [](Windows& w) {
         w.overview(QStringLiteral("S1"));
         w.choose("mnuEquipment");
     }},
    {"mdiCopySPIR",
     [](Windows& w) {
         w.overview(QStringLiteral("S1"));
         w.choose("mnuOptionCopySPIR");
     }},
    {"mdiCopyEquipment",
     [](Windows& w) {
         w.overview(QStringLiteral("E10"));
         w.choose("mnuOptionCopyEquipment");
     }},
    {"mdiOverviewUnits",
     [](Windows& w) {
         w.overview(QStringLiteral("E12"));
         auto* dialog = w.own(new mdiOverviewUnits);
         dialog->nEquipmentID = 12;
         dialog->nAantalSerials = 1;
         dialog->setWindowTitle(QStringLiteral("Add tag numbers to current equipment"));
     }},
    {"mdiEquipNumbers",
     [](Windows& w) {
         ui::FlexGrid* units = w.overview(QStringLiteral("E10"))->fraEquipment->grdEquipSerNumbers;
         units->setRow(1);
         w.overview()->fraEquipment->grdEquipSerNumbers_DblClick();
     }},
    {"frmDblTag",
     [](Windows& w) {
         auto* grid = new ui::FlexGrid;
         w.owned.emplace_back(grid);
         grid->setCols(4);
         grid->setRows(3);
         grid->setTextMatrix(1, 3, QStringLiteral("TAG-1"));
         grid->setTextMatrix(2, 3, QStringLiteral("TAG-1"));
         w.own(new frmDblTag(*grid))->markDuplicates({QStringLiteral("TAG-1")});
     }},
    // Spare parts.
    {"mdiSpareList",
     [](Windows& w) {
         w.overview(QStringLiteral("E10"));
         w.choose("mnuSpareParts");
     }},
    {"mdiManageSpare",
     [](Windows& w) {
         w.overview();
         w.choose("mnuManSpareParts");
     }},
    {"mdiSparePart", [](Windows& w) { w.overview(QStringLiteral("A1"))->cmdEditSparePart_Click(); }},
    {"mdiChangeSparePrice",
     [](Windows& w) {
         w.overview();
         OpenChangeSparePrice(1);
     }},
    {"mdiCurrency",
     [](Windows& w) {
         w.overview();
         w.choose("mnuCurrency");
     }},
    {"frmDrawNo",
     [](Windows& w) {
         w.overview(QStringLiteral("E10"));
         OpenDrawNoChange(QStringLiteral("D-1"));
     }},
    {"frmRemoveSparePartQuestion", [](Windows& w) { w.own(new frmRemoveSparePartQuestion); }},
    // Advice.
    {"mdiSpAdvice",
     [](Windows& w) {
         w.overview(QStringLiteral("A1"));
         w.choose("mnuSparePartAdvice");
     }},
    {"mdiSpAdviceStocking",
     [](Windows& w) {
         w.overview(QStringLiteral("A1"));
         w.choose("mnuSparePartAdvice");
         qobject_cast<mdiSpAdvice*>(ui::findForm(QStringLiteral("mdiSpAdvice")))->cmdStockAdvice_Click();
     },
     "mdiSpAdvice"},
    // Closing the stocking panel leaves the advisor's frame with its columns of quantities.
    {"mdiSpAdviceAdvisor",
     [](Windows& w) {
         w.overview(QStringLiteral("A1"));
         w.choose("mnuSparePartAdvice");
         auto* advice = qobject_cast<mdiSpAdvice*>(ui::findForm(QStringLiteral("mdiSpAdvice")));
         advice->cmdStockAdvice_Click();
         advice->cmdCancel_Click();
     },
     "mdiSpAdvice"},
    {"mdiMatchSpare",
     [](Windows& w) {
         w.overview();
         mdiMatchSpare::open(1, 1, {});
     }},
    {"mdiStockProposal",
     [](Windows& w) {
         w.overview(QStringLiteral("S1"));
         w.choose("mnuReportsStockProposal");
     }},
    {"mdiStockProposalOrder",
     [](Windows& w) {
         w.overview(QStringLiteral("S1"));
         w.choose("mnuReportsSimpleProposal");
     },
     "mdiStockProposal"},
    {"mdiRequisition",
     [](Windows& w) {
         w.overview();
         w.choose("mnuOptionsRequisition");
     }},
    {"mdiExportStock",
     [](Windows& w) {
         w.overview();
         w.choose("mnuDataExportStockproposal");
     }},
    // Exchange, workbooks and reports.
    {"mdiProjectProperties",
     [](Windows& w) {
         w.overview(QStringLiteral("S1"));
         w.choose("mnuReportsSpirFormWith");
     }},
    {"frmExportSpKeuzes",
     [](Windows& w) {
         w.overview();
         w.choose("mnuDataExportSparePartInformation");
     }},
    {"frmExportSpKeuze", [](Windows& w) { w.own(new frmExportSpKeuze); }},
    {"frmExportSpKeuze_Supplier", [](Windows& w) { w.own(new frmExportSpKeuze_Supplier); }},
    {"frmExportSpirs",
     [](Windows& w) {
         w.overview();
         w.choose("mnuDataExportTagnumbers_Supplier");
     }},
    {"frmImportAbbrevSupName", [](Windows&) { frmImportAbbrevSupName::instance()->show(); }},
    {"mdiSearch",
     [](Windows& w) {
         w.overview();
         w.choose("mnuSearch");
     }},
    {"frmSPIRTracking",
     [](Windows& w) {
         w.overview();
         w.choose("mnuProgressControlTracking");
     }},
    {"frmPrintOptions", [](Windows& w) { w.own(new frmPrintOptions); }},
    // Collapsed, as it loads, the toolbar keeps its lower frames below its edge; expanded it shows them.
    {"frmPreviewButtons",
     [](Windows& w) {
         frmPreviewButtons* toolbar = w.own(new frmPreviewButtons);
         QApplication::processEvents(); // its activation gives it its collapsed height
         toolbar->CmdShow->click();
     }},
    // Coding.
    {"frmCodeSpParts",
     [](Windows& w) {
         w.overview(QStringLiteral("A1"));
         ShowSparePartCoding(QString());
     }},
    {"frmCodeEquip",
     [](Windows& w) {
         w.overview(QStringLiteral("E10"));
         ShowEquipmentCoding();
     }},
    {"frmPartsDesc",
     [](Windows& w) {
         w.overview(QStringLiteral("A1"));
         ShowPartsDescription(QStringLiteral("Create"));
     }},
    {"frmCodeSpKeuzes", [](Windows& w) { w.choose("mnuCodeSpKeuzes"); }},
    {"frmConfigBoM", [](Windows& w) { w.choose("mnuConfigBoM"); }},
    {"frmEnterCodeRange", [](Windows&) { frmEnterCodeRange().RunEnterCodeRange(5); }},
    // Tables.
    {"mdiDefault", [](Windows& w) { w.choose("mnuDefaultValues"); }},
    {"mdiConfigCompany", [](Windows& w) { w.choose("mnuSuppManuf"); }},
    {"mdiConfigCompanyAdd", [](Windows&) { startUpWindows().openCompanyEditorForAdd(); }, "mdiConfigCompany"},
    {"mdiConfigTableClassification", [](Windows& w) { w.choose("mnuClassif"); }, "mdiConfigTable"},
    {"mdiConfigTableCurrency", [](Windows& w) { w.choose("mnuCurrencies"); }, "mdiConfigTable"},
    {"mdiConfigTableMaterial", [](Windows& w) { w.choose("mnuMaterial"); }, "mdiConfigTable"},
    {"mdiConfigTablePartIndicator", [](Windows& w) { w.choose("mnuPartIndicator"); }, "mdiConfigTable"},
    {"mdiConfigTableTypeIndicator", [](Windows& w) { w.choose("mnuTypeIndicator"); }, "mdiConfigTable"},
    {"mdiConfigTableUnits", [](Windows& w) { w.choose("mnuUnitsofMeasure"); }, "mdiConfigTable"},
    {"frmAbbrevSupplName", [](Windows& w) { w.choose("mnuAbbrevTable"); }},
    {"frmAbbrevSupplNameObjects", [](Windows& w) { w.choose("mnuObjectTable"); }, "frmAbbrevSupplName"},
    {"frmUpdateUoM", [](Windows& w) { w.choose("mnuUpdateUnitsofMeasure"); }},
    {"mdiOrigManufacturer", [](Windows& w) { w.choose("mnutableOrigManuf"); }},
    {"mdiOrigManufacturerFromOverview", [](Windows& w) { w.overview(QStringLiteral("A1"))->CmdOrigManuf_Click(); },
     "mdiOrigManufacturer", true},
    {"mdiPersons", [](Windows& w) { w.choose("mnuPersons"); }},
    {"mdiConfigProject", [](Windows& w) { w.choose("mnuProjects"); }},
    {"mdiConfiguration", [](Windows& w) { w.choose("mnuTablesConfiguration"); }},
    {"mdiPassWord", [](Windows& w) { w.choose("mnuPassword"); }},
    {"mdiSelectProject", [](Windows& w) { w.own(new mdiSelectProject); }},
    // Progress and questions of long runs, the upgrade's windows.
    {"frmProgress", [](Windows& w) { w.own(new frmProgress); }},
    {"frmBusy", [](Windows& w) { w.own(new frmBusy); }},
    {"frmWaitForDatabase", [](Windows& w) { w.own(new frmWaitForDatabase); }},
    {"frmQuestionYesNoYestoAll",
     [](Windows& w) {
         auto* question = new frmQuestionYesNoYestoAll;
         question->strVraag = QStringLiteral("The file already exists. Do you want to overwrite it?");
         w.own(question);
     }},
    {"frmInvalidDateFormat",
     [](Windows& w) { w.own(new frmInvalidDateFormat)->fraInvalidDate->setTitle(QStringLiteral("12/03/2024")); }},
    {"frmConversion", [](Windows& w) { w.own(new frmConversion); }},
    {"frmConvProgress", [](Windows& w) { w.own(new frmConvProgress); }},
    {"frmUnitsUpdated",
     [](Windows& w) {
         Windows::run("INSERT INTO Temp_Units_Updated (SpirEquipID, SerialNumber, TAGNumber, OperatorEquipNumber) "
                      "VALUES (10, 'SN-1', 'TAG-1', 'FL-1')");
         w.own(new frmUnitsUpdated);
     }},
};

INSTANTIATE_TEST_SUITE_P(All, Windows, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvel::test
