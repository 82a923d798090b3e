#pragma once

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormsRegistry.h"
#include "support/FakeOverview.h"
#include "support/Queries.h"
#include "support/ScopedLocale.h"
#include "support/TestSession.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace quorvel::test {

// The session's database with two SPIRs of the supplier's project:
//   SPIR 10 "R10 - Pumps": equipment 100 "P-1" with sub-equipment 101 "P-1A"; SPIR 20: equipment 200.
//   Part 1 has a catalogue supplier record (id 1: 100.00 EUR, 2 Days) and SPIR copies in SPIR 10
//   (id 2: 50.00 EUR, 3 Weeks) and SPIR 20 (id 4: 70.00 EUR); part 2 has SPIR 10's record id 3 (10.00 USD).
class PricingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* sql : {
                 "INSERT OR IGNORE INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Own')",
                 "INSERT INTO COMPANY (COMPANYID, Name) VALUES (1, 'Acme')",
                 "INSERT INTO SparePart (SparePartID, SpareDescr) VALUES (1, 'Seal')",
                 "INSERT INTO SparePart (SparePartID, SpareDescr) VALUES (2, 'Bearing')",
                 "INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip) VALUES (10, '####', 'R10', 'Pumps')",
                 "INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip) VALUES (20, '####', 'R20', 'Fans')",
                 "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel) VALUES (100, 10, 100, 'P-1')",
                 "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel) VALUES (101, 10, 100, 'P-1A')",
                 "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel) VALUES (200, 20, 200, 'F-1')",
                 "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplPrice, Currency, "
                 "SupplDelivTime, LeadTimeType, SupplDate) VALUES (1, 1, 0, 1, 100, 'EUR', 2, 'Days', '2020-01-01')",
                 "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplPrice, Currency, "
                 "SupplDelivTime, LeadTimeType, SupplDate) VALUES (2, 1, 10, 1, 50, 'EUR', 3, 'Weeks', '2020-01-02')",
                 "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplPrice, Currency) "
                 "VALUES (3, 2, 10, 1, 10, 'USD')",
                 "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplPrice, Currency) "
                 "VALUES (4, 1, 20, 1, 70, 'EUR')",
             })
            db().execute(QString::fromLatin1(sql));
    }

    static db::Database& db() { return *cdata().dbCurrent; }

    static QVariant scalar(const QString& sql) { return Scalar(db(), sql); }
    // "price currency" of a supplier record, the price with two decimals.
    static QString price(int spareSupplId)
    {
        const db::Recordset rs = db().openRecordset(
            QStringLiteral("SELECT SupplPrice, Currency FROM SpareSuppl WHERE SpareSupplID = ?"), {spareSupplId});
        return QString::number(rs.field(0).toDouble(), 'f', 2) + u' ' + rs.field(1).toString();
    }

    // "price|delivery time|unit|date" of a supplier record.
    static QString record(int id)
    {
        const db::Recordset rs = db().openRecordset(
            QStringLiteral("SELECT SupplPrice, SupplDelivTime, LeadTimeType, SupplDate FROM SpareSuppl "
                           "WHERE SpareSupplID = ?"),
            {id});
        return QStringLiteral("%1|%2|%3|%4")
            .arg(rs.field(0).toDouble())
            .arg(rs.field(1).toString(), rs.field(2).toString(), rs.field(3).toDate().toString(Qt::ISODate));
    }

    TestSession session;
};

// The same with the overview's tree: "S10" (R10 - Pumps) > "E100" (P-1) > "E101" (P-1A), and "S20" > "E200".
class PricingWindowTest : public PricingFixture {
protected:
    void SetUp() override
    {
        PricingFixture::SetUp();
        overview = std::make_unique<FakeOverview>();
        ui::TreeView* tree = overview->tree;
        tree->Add(QStringLiteral("S10"), QStringLiteral("R10 - Pumps"));
        tree->Add(QStringLiteral("S10"), ui::TreeView::tvwChild, QStringLiteral("E100"), QStringLiteral("P-1"));
        tree->Add(QStringLiteral("E100"), ui::TreeView::tvwChild, QStringLiteral("E101"), QStringLiteral("P-1A"));
        tree->Add(QStringLiteral("S20"), QStringLiteral("R20 - Fans"));
        tree->Add(QStringLiteral("S20"), ui::TreeView::tvwChild, QStringLiteral("E200"), QStringLiteral("F-1"));
    }
    void TearDown() override
    {
        for (const char* name : {"mdiChangeSparePrice", "mdiCurrency", "frmDrawNo"})
            while (ui::UnloadForm(QString::fromLatin1(name))) {
            }
        QCoreApplication::processEvents();
        overview.reset();
    }

    // A spare-part line of part 1 under an equipment node, stored and in the tree.
    void addLine(int lineId, int equipId, const QString& drawNo)
    {
        db().execute(QStringLiteral("INSERT INTO SPARESPIREQUIP (SpareSpirEquipID, SPIREQUIPID, SparePartID, DrawNo) "
                                    "VALUES (?, ?, 1, ?)"),
                     QVariantList{lineId, equipId, drawNo});
        overview->tree->Add(QStringLiteral("E") + QString::number(equipId), ui::TreeView::tvwChild,
                            QStringLiteral("A") + QString::number(lineId), drawNo);
    }
    template <class Form>
    static Form* loaded(const char* name)
    {
        QCoreApplication::processEvents();
        return qobject_cast<Form*>(ui::findForm(QString::fromLatin1(name), Qt::CaseSensitive));
    }

    // The windows show and read prices in the user's number format: these tests type and expect "12.50".
    ScopedLocale userLocale{QLocale::c()};
    std::unique_ptr<FakeOverview> overview;
};

} // namespace quorvel::test
