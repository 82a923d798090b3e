/*
 * Inserts rows for tests of copying, one per builder call, into the database of the supplier's
 * session. The caller picks the ids, except a unit's, which the database hands back. Rows refer to
 * each other by these ids: a unit to its equipment, an equipment to its SPIR and parent, a SPIR
 * line to a part and its supplier record.
 */
#pragma once

#include "support/SupplierSessionFixture.h"

namespace quorvel::test {

// The supplier's session with builders for SPIRs, equipment, units, spare parts and their SPIR records.
class CopyFixture : public SupplierSessionFixture {
protected:
    // Comparing this row before and after a refused copy shows whether the copy used up any ids.
    QVariantList counters() const
    {
        return FirstRow(db(), QStringLiteral("SELECT SpirEquipID, SpirId, SupplId FROM Rec_Config_ID"));
    }

    void addSpir(int id, const char* ref, const char* descr, int spareItems = 0)
    {
        run("INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, EquipmSuppl, FocalPointSuppl, SupplRef, "
            "SPIRDescrip, Remarks, SubmitDateSuppl, LastRevision, SpareItems) "
            "VALUES (?, '####', 'PO-' || ?, 1, 'J. Doe', ?, ?, NULL, '2020-01-01', '2.00', ?)",
            {id, id, QString::fromUtf8(ref), QString::fromUtf8(descr), spareItems});
    }
    // parent 0: main equipment.
    void addEquip(int id, int spir, int parent, const char* model, const QVariant& type, int units, bool bulk = false)
    {
        // A main equipment is stored as its own parent: id 10 with parent 0 gets ParentEquip 10.
        // NumberUnits is only a number here; unit rows come from addUnit.
        run("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, EquipManuf, "
            "NumberUnits, BulkIndicator, EquipOrderRef, ObjectType) VALUES (?,?,?,?,?,2,?,?,'ORD','OBJ')",
            {id, spir, parent ? parent : id, QString::fromUtf8(model), type, units, bulk ? -1 : 0});
    }
    int addUnit(int equip, const char* serial, const char* tag, const QVariant& parentUnit = QVariant())
    {
        run("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber, OperatorEquipNumber, ParentID) "
            "VALUES (?,?,?,'FL',?)",
            {equip, QString::fromUtf8(serial), QString::fromUtf8(tag), parentUnit});
        // The new row's key, which can be passed as parentUnit for a unit below this one.
        return int(db().lastInsertId());
    }
    // A spare part with its catalogue supplier record (when catalogue is set) used on an equipment.
    void addPart(int part)
    {
        run("INSERT INTO SparePart (SparePartID, SpareDescr) VALUES (?, 'Part ' || ?)", {part, part});
    }
    void addSuppl(int id, int part, int spir, double price)
    {
        run("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
            "SupplPrice, Currency, SupplDelivTime, LeadTimeType, LeadTime, SupplDate, SupplSpareID, "
            "SupplOrderNumbClean) VALUES (?,?,?,2,'ON-' || ?,?,NULL,6,'weeks',2.5,'2021-05-06','SS','ON')",
            {id, part, spir, id, price});
    }
    // The supplier is a SpareSupplID from addSuppl. The quantities are variants, so a test can
    // also store NULL.
    void addLine(int spir, int part, int supplier, int itemNo, const QVariant& com = QStringLiteral("1"),
                 const QVariant& init = QStringLiteral("2"), const QVariant& norm = QStringLiteral("3"))
    {
        run("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo, SupplCom, SupplInit, SupplNorm, "
            "Status, AdvCom) VALUES (?,?,?,?,?,?,?,-1,'A')",
            {spir, part, supplier, itemNo, com, init, norm});
    }
    // Adds no SPIR line, so a part can be used on an equipment whose SPIR doesn't list it.
    void addUse(int equip, int part, int noParts = 4)
    {
        run("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo, URLTechSpec) "
            "VALUES (?,?,?,'DR-1','P1','http://x')",
            {equip, part, noParts});
    }
};

} // namespace quorvel::test
