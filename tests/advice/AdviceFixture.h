#pragma once

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/Queries.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace quorvel::test {

// A SPIR ready for advice on the session's database:
//   SPIR 1 "Pumps - REF1" with 12 spare items; main equipment 10 "P-100 - Pump" (3 units, penalty 500),
//   its sub-equipment 11 "M-20 - Motor" (2 units) and 12 "B-1 - Bearing set" (4 units) under 11.
//   Part 5 "Seal" (item 7) on 10 twice per unit (line seal10) and on 12 once (line seal12);
//   part 6 "Bearing" (item 8) on 11 (line bearing11). Their SPIR supplier records 50 (12.5 USD, lead
//   time 21 days, Acme) and 60 (2000 EUR, 200 days).
class AdviceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        exec("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Own')");
        exec("INSERT INTO COMPANY (COMPANYID, Name) VALUES (3, 'Acme')");
        exec("INSERT INTO SPIR (SPIRID, ProjectCode, SPIRDescrip, SupplRef, SpareItems) "
             "VALUES (1, '####', 'Pumps', 'REF1', 12)");
        equipment(10, 10, 3, "P-100", "Pump");
        equipment(11, 10, 2, "M-20", "Motor");
        equipment(12, 11, 4, "B-1", "Bearing set");
        exec("UPDATE SPIREQUIP SET PenaltyCost = '500' WHERE SPIREQUIPID = 10");
        exec("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo) VALUES (5, 'Seal', 'Orig', "
             "'O-5')");
        exec("INSERT INTO SparePart (SparePartID, SpareDescr) VALUES (6, 'Bearing')");
        exec("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, SupplPrice, "
             "Currency, SupplDelivTime, LeadTimeType, LeadTime, SupplDate) "
             "VALUES (50, 5, 1, 3, 'S-5', 12.5, 'USD', 3, 'W', 21, '2026-03-04')");
        exec("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, SupplPrice, Currency, SupplDelivTime, "
             "LeadTime) VALUES (60, 6, 1, 2000, 'EUR', 8, 200)");
        exec("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo, Status) VALUES (1, 5, 50, 7, 0)");
        exec("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo, Status) VALUES (1, 6, 60, 8, 0)");
        seal10 = line(5, 10, 2);
        seal12 = line(5, 12, 1);
        bearing11 = line(6, 11, 1);
    }

    static db::Database& database() { return *cdata().dbCurrent; }
    static void exec(const char* sql) { database().execute(QString::fromUtf8(sql)); }
    static QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        return Scalar(database(), sql, params);
    }
    static void equipment(int id, int parent, int units, const char* model, const char* type)
    {
        database().execute(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits, "
                                          "EquipModel, EquipType, EquipOrderRef) VALUES (?, 1, ?, ?, ?, ?, 'PO')"),
                           {id, parent, units, QString::fromUtf8(model), QString::fromUtf8(type)});
    }
    static qint32 line(int part, int equipment, int perUnit)
    {
        database().execute(
            QStringLiteral("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip) VALUES (?, ?, ?)"),
            {equipment, part, perUnit});
        return qint32(database().lastInsertId());
    }
    // The SPIR line of a part as "commissioning|initial|normal|status".
    static QString spirLine(int part)
    {
        return Rows(database(),
                    QStringLiteral("SELECT SupplCom, SupplInit, SupplNorm, Status FROM SpirSpare "
                                   "WHERE SPIRID = 1 AND SparePartID = ?"),
                    {part}, QString())
            .value(0);
    }

    TestSession session;
    qint32 seal10 = 0, seal12 = 0, bearing11 = 0;
};

} // namespace quorvel::test
