#pragma once

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace quorvel::test {

// The session's database with two companies, a SPIR with two equipment, the counters at known values
// and builders for catalogue parts and their SPIR lines.
class SparePartsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        run("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')");
        run("INSERT INTO COMPANY (COMPANYID, Name) VALUES (1, 'Acme')");
        run("INSERT INTO COMPANY (COMPANYID, Name) VALUES (2, 'Borg')");
        run("DELETE FROM Rec_Config_ID");
        run("INSERT INTO Rec_Config_ID (SpirEquipID, SparePartID, SpirId, PrintID, SupplId) "
            "VALUES (100, 300, 50, 1, 600)");
        addSpir(7);
        addEquip(70, 7);
        addEquip(71, 7);
    }

    db::Database& db() const { return *cdata().dbCurrent; }
    db::Workspace& workspace() const { return *cdata().wspCurrent; }
    void run(const char* sql, const QVariantList& params = {}) const { db().execute(QString::fromUtf8(sql), params); }
    QVariant scalar(const char* sql, const QVariantList& params = {}) const
    {
        return Scalar(db(), QString::fromUtf8(sql), params);
    }
    int count(const char* tableAndWhere, const QVariantList& params = {}) const
    {
        return CountRows(db(), QString::fromUtf8(tableAndWhere), params);
    }
    QStringList rows(const char* sql, const QVariantList& params = {}) const
    {
        return Rows(db(), QString::fromUtf8(sql), params);
    }

    void addSpir(int id, const char* purchaseOrder = "PO-7")
    {
        run("INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, SupplRef, SPIRDescrip, SpareItems) "
            "VALUES (?, '####', ?, 'REF-' || ?, 'SPIR ' || ?, 0)",
            {id, QString::fromUtf8(purchaseOrder), id, id});
    }
    void addEquip(int id, int spir)
    {
        run("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, NumberUnits) "
            "VALUES (?, ?, ?, 'Model', 'Type', 1)",
            {id, spir, id});
    }
    // A catalogue part with its catalogue supplier record (id part + 1000).
    void addPart(int part, const QString& partNo, const QString& descr = QStringLiteral("Seal"), int company = 1,
                 const QString& manufact = QStringLiteral("Alpha"), const QString& origNo = QStringLiteral("O-1"))
    {
        run("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, ManufactOrderNoClean, "
            "Measure, AdvArtNo) VALUES (?, ?, ?, ?, ?, 'EA', '123')",
            {part, descr, manufact, origNo, QString(origNo).remove(QLatin1Char('-')).toUpper()});
        addSuppl(part + 1000, part, 0, partNo, company);
    }
    void addSuppl(int id, int part, int spir, const QString& partNo, int company = 1)
    {
        run("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
            "SupplOrderNumbClean, SupplPrice, Currency, SupplDelivTime, LeadTimeType, LeadTime, SupplDate, "
            "SupplSpareID) VALUES (?, ?, ?, ?, ?, ?, 12.5, 'EUR', 3, 'Weeks', 21, '2021-05-06', ?)",
            {id, part, spir, company, partNo, partNo, QString::number(part)});
    }
    // The part's line in SPIR spir with its own supplier record, used on equipment equip.
    void addLine(int spir, int part, int suppl, int equip, int itemNo = 1)
    {
        run("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo) VALUES (?, ?, ?, ?)",
            {spir, part, suppl, itemNo});
        run("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo) "
            "VALUES (?, ?, 1, 'D', 'P')",
            {equip, part});
    }

    TestSession session;
    ScriptedDialogs dialogs;
};

} // namespace quorvel::test
