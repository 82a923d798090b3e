#pragma once

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "support/DocumentRecorder.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace quorvel::test {

// The quantities of a line, as texts (Null where not given).
struct ReportLine {
    QVariant supplCom = {}, supplInit = {}, supplNorm = {}, advInit = {}, advNorm = {}, orderQnty = {};
    bool status = false;
};

// Project P1 "Plant's" is the current project; company 1 "Maker"; currencies XXA (2 per dollar),
// XXB (0.5 per dollar) and XXZ (rate 0). Each test adds SPIRs, equipment and parts.
class ReportDataFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = cdata().dbCurrent;
        cdata().strProjectCode = QStringLiteral("P1");
        cdata().strProject = QStringLiteral("Plant's");
        exec("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('P1', 'Plant''s'), ('P2', 'Other')");
        exec("INSERT INTO COMPANY (COMPANYID, Name) VALUES (1, 'Maker')");
        exec("INSERT INTO Currencie (ISOCODE, EXCHANGERATE) VALUES ('XXA', 2), ('XXB', 0.5), ('XXZ', 0)");
    }

    void exec(const QString& sql, const QVariantList& params = {}) { db->execute(sql, params); }
    void exec(const char* sql) { db->execute(QString::fromUtf8(sql)); }

    // A SPIR of P1 (or the project given) supplied by company `supplier` (Null: none), with its first status line.
    void spir(qint32 id, const QString& purchaseOrder, const QVariant& supplier = 1,
              const QVariant& status = QVariant(), const QString& project = QStringLiteral("P1"))
    {
        exec(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, EquipmSuppl) VALUES (?, ?, ?, ?)"),
             {id, project, purchaseOrder, supplier});
        if (!status.isNull())
            exec(QStringLiteral("INSERT INTO ProgressControl (SpirID, Status0) VALUES (?, ?)"), {id, status});
    }

    void equipment(qint32 id, qint32 spirId)
    {
        exec(
            QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits) VALUES (?, ?, ?, 1)"),
            {id, spirId, id});
    }

    // Part `id` on a line of SPIR spirId with its supplier record `id + 1000` (price and currency),
    // used by each of the equipment given.
    void part(qint32 id, qint32 spirId, const ReportLine& line, const QVariant& price = 10.0,
              const QVariant& currency = QStringLiteral("XXA"), const QList<qint32>& usedBy = {},
              const QVariant& articleNo = QVariant())
    {
        exec(QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, AdvArtNo) VALUES (?, 'Part', ?)"),
             {id, articleNo});
        exec(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplPrice, "
                            "Currency) VALUES (?, ?, ?, 1, ?, ?)"),
             {id + 1000, id, spirId, price, currency});
        exec(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SupplCom, SupplInit, SupplNorm, "
                            "AdvInit, AdvNorm, OrderQnty, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {spirId, id, id + 1000, line.supplCom, line.supplInit, line.supplNorm, line.advInit, line.advNorm,
              line.orderQnty, line.status ? -1 : 0});
        for (qint32 equipmentId : usedBy)
            exec(QStringLiteral("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip) VALUES (?, ?, 1)"),
                 {equipmentId, id});
    }

    QStringList rows(const char* sql) const { return Rows(*db, QString::fromUtf8(sql), {}, QStringLiteral("~")); }
    int count(const QString& table) const { return CountRows(*db, table); }
    int printId() const { return Scalar(*db, QStringLiteral("SELECT PrintID FROM Rec_Config_ID")).toInt(); }

    TestSession session;
    std::shared_ptr<db::Database> db;
    ScriptedDialogs dialogs;
    DocumentRecorder desktop; // the sheets the reports show
};

} // namespace quorvel::test
