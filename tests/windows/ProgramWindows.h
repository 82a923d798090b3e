#pragma once

#include "advice/AdviceRegistration.h"
#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/StartUpWindows.h"
#include "app/mdiMainForm.h"
#include "coding/CodingRegistration.h"
#include "exchange/Exchange.h"
#include "overview/OverviewRegistration.h"
#include "overview/mdiOverview.h"
#include "platform/db/Database.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TreeView.h"
#include "records/RecordsRegistration.h"
#include "reports/ReportsRegistration.h"
#include "spareparts/SparePartsRegistration.h"
#include "support/TestSession.h"
#include "tables/TablesRegistration.h"
#include "upgrade/UpgradeRegistration.h"
#include "workbooks/WorkbooksRegistration.h"

#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quorvel::test {

// The supplier's project with a SPIR of main and sub-equipment and spare-part lines, the companies,
// persons and default values the windows list, the overview open in the maximised main window as after
// the program's start, and every subsystem's menu commands connected.
class ProgramWindows : public ::testing::Test {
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

    std::unique_ptr<mdiMainForm> main;
    std::vector<std::unique_ptr<QWidget>> owned;

private:
    TestSession session;
};

} // namespace quorvel::test
