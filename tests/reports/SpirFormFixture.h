#pragma once

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>

namespace quorvel::test {

// SPIR 70000 (an id beyond 16 bits) of project P1, supplier company 1 "Maker"; the currencies XXA
// (2 per dollar) and XXB (0.5 per dollar). Equipment, parts and their uses are added by each test.
class SpirFormFixture : public ::testing::Test {
protected:
    static constexpr qint32 kSpir = 70000;

    void SetUp() override
    {
        db = cdata().dbCurrent;
        exec("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('P1', 'Plant')");
        exec("INSERT INTO COMPANY (COMPANYID, Name) VALUES (1, 'Maker')");
        exec("INSERT INTO Currencie (ISOCODE, EXCHANGERATE) VALUES ('XXA', 2), ('XXB', 0.5)");
        exec("INSERT INTO SPIR (SPIRID, ProjectCode, EquipmSuppl, SupplRef) VALUES (70000, 'P1', 1, 'SR/1')");
    }

    void exec(const QString& sql, const QVariantList& params = {}) { db->execute(sql, params); }
    void exec(const char* sql) { db->execute(QString::fromUtf8(sql)); }

    // An equipment of the SPIR; parent 0 makes it a main equipment.
    void equipment(qint32 id, const QString& model, int units, qint32 parent = 0, const QStringList& tags = {})
    {
        exec(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, "
                            "EquipOrderRef, NumberUnits) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {id, kSpir, parent ? parent : id, model, QString(QStringLiteral("T-") + model),
              QString(QStringLiteral("O-") + model), units});
        for (const QString& tag : tags)
            exec(QStringLiteral("INSERT INTO SerialSpirEquip (SpirEquipID, TAGNumber) VALUES (?, ?)"), {id, tag});
    }

    // A part on a line of the SPIR with its supplier record (company 1).
    void part(qint32 id, int itemNo, double price = 10, const QVariant& currency = QStringLiteral("XXA"),
              int totalUnits = 1, int delivery = 2, const QString& unit = QStringLiteral("Weeks"))
    {
        exec(QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, Measure) "
                            "VALUES (?, ?, 'Orig', ?, 'EA')"),
             {id, QString(QStringLiteral("Part ") + QString::number(id)), QStringLiteral("00%1").arg(id)});
        exec(
            QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
                           "SupplPrice, Currency, SupplDelivTime, LeadTimeType) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?)"),
            {id + 100000, id, kSpir, QStringLiteral("M-%1").arg(id), price, currency, delivery, unit});
        exec(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo, TotalUnits, SupplCom, "
                            "SupplInit, SupplNorm) VALUES (?, ?, ?, ?, ?, '1', '2.5x', NULL)"),
             {kSpir, id, id + 100000, itemNo, totalUnits});
    }

    void use(qint32 equipmentId, qint32 partId, int perUnit, const QString& drawNo = QStringLiteral("D1"),
             const QString& posNo = QStringLiteral("1"))
    {
        exec(QStringLiteral("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {equipmentId, partId, perUnit, drawNo, posNo});
    }

    // A picture file of width by height points as the project's logo.
    void projectLogo(int width, int height)
    {
        QImage logo(width, height, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        logo.setDotsPerMeterX(qRound(72 / 0.0254));
        logo.setDotsPerMeterY(qRound(72 / 0.0254));
        const QString logoPath = session.filePath(QStringLiteral("logo.png"));
        ASSERT_TRUE(logo.save(logoPath));
        exec(QStringLiteral("UPDATE Project SET LOGO = ?"), {logoPath});
    }

    // The rows of a query, each as its fields' texts joined by "|" (Null as "~").
    QStringList rows(const QString& sql) const { return Rows(*db, sql, {}, QStringLiteral("~")); }
    QStringList rows(const char* sql) const { return rows(QString::fromUtf8(sql)); }
    int count(const QString& table) const { return CountRows(*db, table); }

    TestSession session;
    std::shared_ptr<db::Database> db;
    ScriptedDialogs dialogs;
};

} // namespace quorvel::test
