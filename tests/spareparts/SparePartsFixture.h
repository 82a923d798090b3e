/*
 * Fills the test database with rows for spare-part tests, on top of the supplier's session. SetUp
 * makes SPIR 7 with equipment 70 and 71; a test then adds a part with addPart, a record of it for
 * a SPIR with addSuppl and the SPIR's line with addLine. The rows are tied together by ids alone,
 * so ids chosen by hand must not meet those that addPart derives.
 */
#pragma once

#include "support/SupplierSessionFixture.h"

namespace quorvel::test {

// The supplier's session with a SPIR with two equipment and builders for catalogue parts and their SPIR
// lines.
class SparePartsFixture : public SupplierSessionFixture {
protected:
    void SetUp() override
    {
        SupplierSessionFixture::SetUp();
        addSpir(7);
        addEquip(70, 7);
        addEquip(71, 7);
    }

    void addSpir(int id, const char* purchaseOrder = "PO-7")
    {
        run("INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, SupplRef, SPIRDescrip, SpareItems) "
            "VALUES (?, '####', ?, 'REF-' || ?, 'SPIR ' || ?, 0)",
            {id, QString::fromUtf8(purchaseOrder), id, id});
    }
    void addEquip(int id, int spir)
    {
        // The equipment's own id goes in as ParentEquip, so equipment 70 is its own parent.
        run("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, NumberUnits) "
            "VALUES (?, ?, ?, 'Model', 'Type', 1)",
            {id, spir, id});
    }
    // A catalogue part with its catalogue supplier record (id part + 1000).
    void addPart(int part, const QString& partNo, const QString& descr = QStringLiteral("Seal"), int company = 1,
                 const QString& manufact = QStringLiteral("Alpha"), const QString& origNo = QStringLiteral("O-1"))
    {
        // The clean number has no hyphens and is in upper case: X-9 is stored as X9 beside the
        // number as given.
        run("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, ManufactOrderNoClean, "
            "Measure, AdvArtNo) VALUES (?, ?, ?, ?, ?, 'EA', '123')",
            {part, descr, manufact, origNo, QString(origNo).remove(QLatin1Char('-')).toUpper()});
        // SPIR 0 marks the record as the catalogue's; part 2 gets record 1002.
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
        // The supplier record is not made here: a test adds it with addSuppl and passes its id.
        run("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo) VALUES (?, ?, ?, ?)",
            {spir, part, suppl, itemNo});
        run("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo) "
            "VALUES (?, ?, 1, 'D', 'P')",
            {equip, part});
    }
};

} // namespace quorvel::test
