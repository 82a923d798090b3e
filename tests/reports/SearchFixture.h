#pragma once

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "reports/SearchStore.h"
#include "reports/mdiSearch.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace quorvel::test {

// Project P1 "Plant" (current) with SPIRs 1 and 2, project P2 "Other" with SPIR 3.
// Companies 1 Nordic Pumps, 2 Elnor. SPIR 1 (supplier 1) has main equipment 10 (2 units, manufacturer 1)
// with sub-equipment 12 (4 units per main unit, no manufacturer) and main equipment 11 (manufacturer 2,
// no units); SPIR 2 has no supplier, supplier reference or purchase order; SPIR 3 has equipment 20.
// Part 1 (AB-12-X, supplier part ab12z of company 1) is used 3 per unit on 10 and 1 per unit on 12, and
// 5 times on 20; part 2 (no manufacturer, a supplier record without company) twice on 11; part 3 (XAB12)
// stands on a line of SPIR 1 without any use.
class SearchFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = cdata().dbCurrent;
        cdata().strProjectCode = QStringLiteral("P1");
        cdata().strProject = QStringLiteral("Plant");
        exec("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('P1', 'Plant'), ('P2', 'Other')");
        exec("INSERT INTO COMPANY (COMPANYID, Name) VALUES (1, 'Nordic Pumps'), (2, 'Elnor')");
        exec("INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip, EquipmSuppl, PurchaseOrder, "
             "SubmitDateSuppl, LastRevision) VALUES "
             "(1, 'P1', 'R1', 'Pump_skid 50%', 1, 'PO-1', '2024-02-03', '1.00'), "
             "(2, 'P1', NULL, 'O''Brien set', NULL, NULL, NULL, NULL), "
             "(3, 'P2', 'X1', 'Elsewhere pump', 2, 'PO-3', NULL, '0.00')");
        exec("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, EquipOrderRef, "
             "EquipManuf, NumberUnits) VALUES (10, 1, 10, 'P-100', 'TypeA', 'OR1', 1, 2), "
             "(12, 1, 10, 'Motor', 'M1', NULL, NULL, 4), (11, 1, 11, 'C-200', 'B', NULL, 2, 1), "
             "(20, 3, 20, 'P-900', 'TypeA', NULL, 1, 1)");
        exec("INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, SerialNumber, TAGNumber) VALUES "
             "(1, 10, 'SN_1', 'TAG-1'), (2, 10, 'SN2', NULL), (3, 12, NULL, 'TAG-M'), (4, 20, 'SN3', 'TAG-1')");
        exec("INSERT INTO SparePart (SparePartID, SpareDescr, ManufactOrderNo, ManufactOrderNoClean, Manufact, "
             "AdvArtNo) VALUES (1, 'Seal 50%', 'AB-12-X', 'AB12X', 'Nordic Seals', '123456'), "
             "(2, 'Bearing', NULL, NULL, NULL, NULL), (3, 'Gasket', 'XAB12', 'XAB12', 'Elnor', NULL)");
        exec("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, CompanyID, SupplOrderNumb, SupplOrderNumbClean, "
             "SupplPrice) VALUES (101, 1, 1, 'ab12z', 'AB12Z', 12.5), (102, 2, NULL, 'B_1', 'B1', NULL), "
             "(103, 3, 2, 'G1', 'G1', 3)");
        exec("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo) VALUES "
             "(1, 1, 101, 1), (1, 2, 102, 2), (1, 3, 103, 3), (3, 1, 101, 1)");
        exec("INSERT INTO SPARESPIREQUIP (SpareSpirEquipID, SPIREQUIPID, SparePartID, NoPartsEquip) VALUES "
             "(500, 10, 1, 3), (501, 12, 1, 1), (502, 11, 2, 2), (503, 20, 1, 5)");
    }

    void exec(const char* sql) { db->execute(QString::fromUtf8(sql)); }

    QStringList rows(const QString& sql) const { return Rows(*db, sql); }

    // The grid's rows below the heading, each as its cells joined by "|".
    QStringList gridRows() const
    {
        QStringList out;
        for (int row = 1; row < grid.Rows(); ++row) {
            QStringList cells;
            for (int col = 0; col < grid.Cols(); ++col)
                cells << grid.TextMatrix(row, col);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    void find(SearchKind kind)
    {
        criteria.projectCode = cdata().strProjectCode;
        ShowSearchResult(RunSearch(*db, kind, criteria), grid);
    }

    TestSession session;
    std::shared_ptr<db::Database> db;
    ScriptedDialogs dialogs;
    ui::FlexGrid grid;
    SearchCriteria criteria;
};

} // namespace quorvel::test
