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
#include "coding/frmEnterCodeRange.h"
#include "overview/OverviewEquipmentPanel.h"
#include "overview/mdiOverview.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "records/Records.h"
#include "records/frmDblTag.h"
#include "records/mdiEquipNumbers.h"
#include "records/mdiOverviewUnits.h"
#include "reports/frmPreviewButtons.h"
#include "reports/frmPrintOptions.h"
#include "spareparts/SpareParts.h"
#include "spareparts/frmRemoveSparePartQuestion.h"
#include "spareparts/mdiChangeSparePrice.h"
#include "support/WholeControls.h"
#include "tables/mdiPassWord.h"
#include "upgrade/frmConvProgress.h"
#include "upgrade/frmConversion.h"
#include "upgrade/frmUnitsUpdated.h"
#include "windows/ProgramWindows.h"
#include "workbooks/frmExportSpKeuze.h"
#include "workbooks/frmExportSpKeuze_Supplier.h"
#include "workbooks/frmImportAbbrevSupName.h"

#include <QApplication>
#include <QDialog>
#include <QMenuBar>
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

class Windows : public ProgramWindows, public ::testing::WithParamInterface<WindowCase> {
public:
    // Opens the window of the case and checks it, by default at its opening size with its boxes holding their
    // longest values. A window shown modally, or one the opening waits for, is checked while it waits
    // for its answer, then closed.
    QStringList openAndCheck(const WindowCase& c, const std::function<QStringList(QWidget*)>& check = wholeTexts)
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

    // The window's controls that do not show their longest values whole.
    static QStringList wholeTexts(QWidget* window)
    {
        QApplication::processEvents();
        FillWithLongestValues(window);
        QApplication::processEvents();
        return CutControls(window);
    }
};

TEST_P(Windows, ShowEveryTextWholeAtTheirOpeningSize)
{
    const QStringList faults = openAndCheck(GetParam());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Every menu of the menu bar opens with its access key in every window inside the main window, wherever the focus
// is (where the window puts it, on a button of the window) and each time the key is pressed, also where a label or
// a button of the window shares the key ("S&uppl SPIR ref." and "S&upplier", "&Find" and "&File"). Escape closes
// the menu and a second Escape leaves the menu bar: the focus is back where it was and the window still open.
TEST_P(Windows, OpenEveryMenuWithItsAccessKeyWhereverTheFocusIs)
{
    // The captions the start gives the menus.
    for (const MenuRename& rename : startUpRenames())
        for (const MenuItemDef& def : mainMenuItems())
            if (qstrcmp(def.name, rename.name) == 0)
                main->menuItem(QString::fromLatin1(def.name))->setText(QString::fromLatin1(def.caption));
    QWindow* keys = main->windowHandle();
    const auto nameOf = [](const QWidget* w) { return w ? w->objectName() : QStringLiteral("nothing"); };
    const auto openEveryMenu = [&](const QPointer<QWidget>& window) {
        QStringList faults;
        const QPointer<QWidget> focus = QApplication::focusWidget();
        for (QAction* title : main->menuBar()->actions()) {
            if (!title->isVisible() || !title->isEnabled())
                continue;
            const QString where = QStringLiteral("%1 with the focus on %2: ").arg(title->text(), nameOf(focus));
            for (int time = 0; time < 2; ++time) {
                QTest::keyClick(keys, QKeySequence::mnemonic(title->text())[0].key(), Qt::AltModifier);
                if (QApplication::activePopupWidget() != title->menu())
                    faults << where + QStringLiteral("the menu did not open");
                QTest::keyClick(keys, Qt::Key_Escape);
                QTest::keyClick(keys, Qt::Key_Escape);
                if (!window || !window->isVisible())
                    return faults << where + QStringLiteral("the window closed");
                if (focus && QApplication::focusWidget() != focus)
                    faults << where + QStringLiteral("the focus went to ") + nameOf(QApplication::focusWidget());
            }
        }
        return faults;
    };
    QStringList faults = openAndCheck(GetParam(), [&](QWidget* shown) {
        const QPointer<QWidget> window = shown;
        if (window->window() != main.get())
            return QStringList();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QStringList faults = openEveryMenu(window);
        // A button of the window has the focus, as after Tab to it.
        for (QPushButton* button : window ? window->findChildren<QPushButton*>() : QList<QPushButton*>()) {
            if (button->isVisible() && button->isEnabled() && (button->focusPolicy() & Qt::TabFocus)) {
                button->setFocus(Qt::TabFocusReason);
                return faults + openEveryMenu(window);
            }
        }
        return faults;
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The windows whose Parts give them no default and no cancel button, and the spare-part editor, whose OK is its
// default button and which has no cancel button: the keys typed where the window puts the focus press no button,
// the window stays open and no box comes.
class RoleKeys : public Windows {
public:
    static std::vector<WindowCase> cases();
};

TEST_P(RoleKeys, PressNoButtonWhereTheWindowHasNone)
{
    const WindowCase& c = GetParam();
    const std::vector<Qt::Key> keys =
        c.formName() == "mdiSparePart" ? std::vector{Qt::Key_Escape} : std::vector{Qt::Key_Return, Qt::Key_Escape};
    const QStringList faults = openAndCheck(c, [&](QWidget* shown) {
        const QPointer<QWidget> window = shown;
        window->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window->window()));
        const QString focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        for (const Qt::Key key : keys) {
            QTest::keyClick(window->window()->windowHandle(), key);
            QApplication::processEvents();
            if (!window || !window->isVisible())
                return QStringList{QKeySequence(key).toString() + " in " + focus + " closed the window"};
        }
        return QStringList();
    });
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
         w.own(new frmUnitsUpdated(ReadUnitsUpdated(*cdata().dbCurrent)));
     }},
};

INSTANTIATE_TEST_SUITE_P(All, Windows, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

std::vector<WindowCase> RoleKeys::cases()
{
    const QStringList names = {
        "mdiCopySPIR",     "mdiCurrency",          "frmDrawNo",   "frmRemoveSparePartQuestion", "frmEnterCodeRange",
        "frmPrintOptions", "frmInvalidDateFormat", "mdiSparePart"};
    std::vector<WindowCase> chosen;
    std::copy_if(std::begin(kWindows), std::end(kWindows), std::back_inserter(chosen),
                 [&](const WindowCase& c) { return names.contains(QString::fromLatin1(c.name)); });
    return chosen;
}

INSTANTIATE_TEST_SUITE_P(WithoutThem, RoleKeys, ::testing::ValuesIn(RoleKeys::cases()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvel::test
