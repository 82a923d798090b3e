#pragma once

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/DocumentRecorder.h"
#include "support/Queries.h"
#include "support/ScopedClock.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace quorvel::test {

// Two SPIRs of the project with spare-part lines:
//   SPIR 1 "AB/12 - Pumps" (order PO-1): main equipment 10 (3 units) with sub-equipment 11 (2 units);
//   part 5 "Seal" (item 1, original Orig / O-5, supplier record 50 of Acme) used 4 times per unit on 11;
//   part 6 "Bearing" (item 2, no original manufacturer, record 60, no company); part 7 listed with the
//   supplier record of part 5 (not exported).
//   SPIR 2 "CD - Valves": main equipment 20 (1 unit) using part 5 once (record 70).
class SpInfoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        exec("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Own')");
        exec("INSERT INTO COMPANY (COMPANYID, Name) VALUES (3, 'Acme')");
        exec("INSERT INTO OrigSpareManuf (CompanyName) VALUES ('Orig')");
        exec("INSERT INTO SPIR (SPIRID, ProjectCode, SPIRDescrip, SupplRef, PurchaseOrder) "
             "VALUES (1, '####', 'Pumps', 'AB/12', 'PO-1')");
        exec("INSERT INTO SPIR (SPIRID, ProjectCode, SPIRDescrip, SupplRef, PurchaseOrder) "
             "VALUES (2, '####', 'Valves', 'CD', 'PO-2')");
        exec("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits, EquipModel, EquipType) "
             "VALUES (10, 1, 10, 3, 'P-100', 'Pump')");
        exec("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits, EquipModel, EquipType) "
             "VALUES (11, 1, 10, 2, 'M-20', 'Motor')");
        exec("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits, EquipModel, EquipType) "
             "VALUES (20, 2, 20, 1, 'V-1', 'Valve')");
        exec("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactClean, ManufactOrderNo, "
             "ManufactOrderNoClean, Dimension) VALUES (5, 'Seal', 'Orig', 'ORIG', 'O-5', 'O5', '10 mm')");
        exec("INSERT INTO SparePart (SparePartID, SpareDescr) VALUES (6, 'Bearing')");
        exec("INSERT INTO SparePart (SparePartID, SpareDescr) VALUES (7, 'Stray')");
        exec("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, CompanyID, SupplOrderNumb, SupplPrice, Currency) "
             "VALUES (50, 5, 3, 'S-5', 12.5, 'USD')");
        exec("INSERT INTO SpareSuppl (SpareSupplID, SparePartID) VALUES (60, 6)");
        exec("INSERT INTO SpareSuppl (SpareSupplID, SparePartID) VALUES (70, 5)");
        exec("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo, SupplCom, SupplInit, SupplNorm) "
             "VALUES (1, 5, 50, 1, '1', '2', '3')");
        exec("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo) VALUES (1, 6, 60, 2)");
        exec("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo) VALUES (1, 7, 50, 3)");
        exec("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo) VALUES (2, 5, 70, 1)");
        exec("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip) VALUES (11, 5, 4)");
        exec("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip) VALUES (20, 5, 1)");
    }

    void exec(const char* sql) { cdata().dbCurrent->execute(QString::fromUtf8(sql)); }
    QVariant value(const char* sql) { return Scalar(*cdata().dbCurrent, QString::fromUtf8(sql)); }

    TestSession session;
    DocumentRecorder desktop;
    ScopedClock clock{QDateTime(QDate(2026, 3, 3), QTime(14, 5, 9))};
};

} // namespace quorvel::test
