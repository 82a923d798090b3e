/*
 * Builds a database holding one synthetic SPIR, has CopySpir and a hand-written set of SQLite
 * statements copy it, and registers both copies as benchmarks. SpirCopyFixture fills the original
 * database once through Fill, and a run works on a file restored from it, so neither side sees the
 * other's rows. ProgramCopy works through the session state in cdata(), while BareCopyInto opens
 * its own connection and hands it to a BareCopy. difference() has to run before
 * differenceFromReference(), because it stores the reference tables that later results are
 * compared with.
 */
#pragma once
// Copy SPIR of a SPIR of many lines (scale --copy): the program's copy against a bare copy that stores
// the same rows with the same durability.
//
// The SPIR has groups of 40 lines: a main equipment with 3 units and 30 lines, and under it a
// sub-equipment with 10 lines; every 50th part is used on the next group's main equipment too, every
// 4th part has a catalogue supplier record besides the SPIR's own, and the item numbers leave gaps.
//
// The bare side runs the copy's statements prepared once on a plain sqlite3 connection (rollback
// journal, synchronous FULL, the relations enforced, one transaction): it reads the source as the
// program does, keeps the counters and the copy's item numbers in memory and writes them once, and
// adds to the new SPIR's spare-item count once. It checks every engine call and stops on any error
// (BareSql.h). Before either side is timed, both copy once and their databases are compared table by
// table, every table with all rows and columns (StoredRows.h); after its runs each side's last
// database is compared again. Sides that differ report the tables that differ as the benchmark's error
// and no time.

#include "BareSql.h"
#include "BenchSupport.h"
#include "ComparedSides.h"
#include "Installation.h"
#include "StoredRows.h"
#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "records/SpirCopy.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quorvel::bench {

namespace spircopy {

// Must match the SPIRID 1 that Fill writes literally into its statements.
constexpr qint32 kSource = 1;
// A fixed date handed to both sides, so that the rows they store do not depend on the day of the
// run.
const QDate kToday(2026, 12, 18);
const QString kDescription = QStringLiteral("Copy");

// The installation's database with the SPIR of `lines` lines.
inline void Fill(const QString& path, int lines)
{
    const auto database = db::Database::open(path);
    db::Workspace workspace(database);
    db::TransactionGuard transaction(workspace);
    const int groups = lines / 40;
    // Puts the numbers 1 to %1 before a statement as the table n, so one INSERT ... SELECT makes
    // all rows of a kind. Statements with a %1 of their own fill it before they reach `run`, which
    // then fills this one with the count. The modulo signs are followed by a space so that arg()
    // does not take them for placeholders.
    const QString numbers =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    const auto run = [&](const QString& sql, int count) { database->execute(QString(numbers + sql).arg(count)); };
    for (const char* sql :
         {"INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')",
          "INSERT OR IGNORE INTO COMPANY (COMPANYID, Name) VALUES (1, 'Pump Works')",
          "INSERT OR IGNORE INTO Currencie (ISOCODE, EXCHANGERATE) VALUES ('XXA', 1)",
          "INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, SupplRef, SPIRDescrip, EquipmSuppl, FocalPointSuppl, "
          "LastRevision, Remarks, SPIRIDSuppl, SubmitDateSuppl, SpareItems) VALUES (1, '####', 'PO-1', 'REF-1', "
          "'SPIR 1', 1, 'J. Doe', '1.00', 'Ex works', 12, '2026-01-05', 0)",
          "INSERT INTO HistSpir (SPIRID, dDate, Hist_Project, Hist_Oper_Company) "
          "VALUES (1, '2026-01-05', 'North Field', 'OpCo')"})
        database->execute(QString::fromLatin1(sql));
    // Main equipment 2g - 1, its sub-equipment 2g.
    run(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, EquipManuf, "
                       "NumberUnits, BulkIndicator, EquipOrderRef) SELECT i, 1, CASE WHEN i % 2 = 1 THEN i ELSE i - 1 "
                       "END, 'Model ' || i, CASE WHEN i % 2 = 1 THEN 'Pump' ELSE 'Motor' END, 1, "
                       "CASE WHEN i % 2 = 1 THEN 3 ELSE 1 END, 0, 'ORD' FROM n"),
        groups * 2);
    // Integer division gives three units to one main equipment: units 1 to 3 go to equipment 1,
    // units 4 to 6 to equipment 3. The sub-equipment gets none here; the copy makes rows for it
    // from the parent's units.
    run(QStringLiteral("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber) "
                       "SELECT 2 * ((i - 1) / 3) + 1, 'SN-' || i, 'TAG-' || i FROM n"),
        groups * 3);
    run(QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo) "
                       "SELECT i, 'Spare part ' || i, 'Maker ' || (i % 70), 'MO-' || i FROM n"),
        lines);
    // Record i belongs to part i, which lets the SpirSpare rows below use i for both the part and
    // the supplier.
    run(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
                       "SupplPrice, Currency, SupplDelivTime, SupplDate) SELECT i, i, 1, 1, 'PW-' || i, "
                       "12.5 + i % 100, 'XXA', 6, '2025-03-04' FROM n"),
        lines);
    // SupplSpirID 0 marks a catalogue record, which the bare copy prefers to the SPIR's own. The
    // ids start above the records just stored: at 10,000 lines, part 4 gets record 10,004.
    run(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
                       "SupplPrice, Currency, SupplDelivTime) SELECT %1 + i, i, 0, 1, 'CAT-' || i, 10 + i % 50, "
                       "'XXA', 4 FROM n WHERE i % 4 = 0")
            .arg(lines),
        lines);
    // Parts 1 to 6 get the item numbers 3, 6, 6, 9, 12 and 12. The bare copy does not read these
    // numbers but counts anew from 1. Odd parts leave SupplInit null, which the bare copy stores
    // as an empty text.
    run(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo, TotalUnits, SupplCom, "
                       "SupplInit, SupplNorm, Status) SELECT 1, i, i, 2 * i + i % 3, 3, '1', "
                       "CASE WHEN i % 2 = 0 THEN '2' END, '1', CASE WHEN i % 5 = 0 THEN -1 ELSE 0 END FROM n"),
        lines);
    // 30 lines on the main equipment, 10 on the sub-equipment; every 50th part also on the next main.
    run(QStringLiteral("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo) "
                       "SELECT 2 * ((i - 1) / 40) + CASE WHEN (i - 1) % 40 < 30 THEN 1 ELSE 2 END, i, 1 + i % 3, "
                       "'DR-' || i, 'P' || (i % 40) FROM n"),
        lines);
    // Part 50 lies on main equipment 3 and is used again on 5, which sends it through the copy's
    // update of an existing line. The last group is left out because no main equipment follows it:
    // at 10,000 lines the last reused part is 9,950, which makes 199 extra uses.
    run(QStringLiteral("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo) "
                       "SELECT 2 * ((i - 1) / 40) + 3, i, 2, 'DR-' || i, 'X' FROM n WHERE i % 50 = 0 AND i <= %1")
            .arg(lines - 40),
        lines);
    // The rows above were stored with explicit ids, so the counters are raised to the highest
    // ones. New ids are counted on from here and would otherwise meet rows that already exist.
    database->execute(QStringLiteral(
        "UPDATE Rec_Config_ID SET SpirId = (SELECT max(SPIRID) FROM SPIR), SpirEquipID = (SELECT max(SPIREQUIPID) "
        "FROM SPIREQUIP), SparePartID = (SELECT max(SparePartID) FROM SparePart), SupplId = (SELECT "
        "max(SpareSupplID) FROM SpareSuppl)"));
    transaction.commit();
    // The statistics for SQLite's query planner are stored in the file itself, so the databases
    // restored from it carry them too and both sides plan with the same figures.
    database->execute(QStringLiteral("ANALYZE"));
}

// The program's copy in a session on the database; true when it copied.
inline bool ProgramCopy(const QString& path)
{
    // The session state is global. Starting from an empty one keeps settings of an earlier run out
    // of this copy.
    cdata() = CApplication();
    cdata().dbCurrent = db::Database::open(path);
    cdata().wspCurrent = std::make_shared<db::Workspace>(cdata().dbCurrent);
    cdata().strDbName = path;
    // The project code Fill gave the source SPIR.
    cdata().strProjectCode = QStringLiteral("####");
    const bool copied = CopySpir(kSource, kDescription, kToday).outcome == SpirCopyOutcome::Copied;
    // Drops the session's references to the database and workspace before the caller reads or
    // replaces the file. The outcome is taken beforehand because the copy needs the session.
    cdata() = CApplication();
    return copied;
}

// The bare copy; the spare-part lines it stored.
class BareCopy {
public:
    // Prepares the statements that are run repeatedly; `db` must outlive the object. The ORDER BY
    // clauses fix the order in which new ids and item numbers are given out, on which equal tables
    // depend. m_catalogue and m_record select the same eleven columns in the order of
    // m_addRecord's first eleven parameters, so a row of either can be bound by position.
    explicit BareCopy(sqlite3* db)
        : m_db(db),
          m_equipment(db, "SELECT NumberUnits, EquipType, EquipModel, EquipManuf, BulkIndicator FROM SPIREQUIP "
                          "WHERE SPIREQUIPID = ?"),
          m_children(db, "SELECT SPIREQUIPID FROM SPIREQUIP WHERE ParentEquip = ? AND SPIREQUIPID <> ParentEquip "
                         "ORDER BY SPIREQUIPID"),
          m_addEquipment(db, "INSERT INTO SPIREQUIP (SPIREQUIPID, EquipOrderRef, NumberUnits, EquipType, EquipModel, "
                             "PathToDoc, EquipManuf, SpirID, ParentEquip, BulkIndicator) VALUES (?,'',?,?,?,'',?,?,?,?)"),
          m_uses(db, "SELECT NoPartsEquip, DrawNo, PosNo, SparePartID FROM SPARESPIREQUIP WHERE SPIREQUIPID = ? "
                     "ORDER BY SpareSpirEquipID"),
          m_sourceLine(db, "SELECT SupplierID, SupplCom, SupplInit, SupplNorm, Status FROM SpirSpare "
                           "WHERE SPIRID = ? AND SparePartID = ?"),
          m_updateLine(db, "UPDATE SpirSpare SET SupplCom = ?, SupplInit = ?, SupplNorm = ?, Status = ? "
                           "WHERE SPIRID = ? AND SparePartID = ?"),
          m_catalogue(db, "SELECT SupplPrice, SupplOrderNumb, SupplSpareID, SupplDelivTime, SparePartID, LeadTime, "
                          "LeadTimeType, Currency, SupplDate, CompanyID, SupplOrderNumbClean FROM SpareSuppl "
                          "WHERE SparePartID = ? AND SupplSpirID = 0 ORDER BY SpareSupplID"),
          m_record(db, "SELECT SupplPrice, SupplOrderNumb, SupplSpareID, SupplDelivTime, SparePartID, LeadTime, "
                       "LeadTimeType, Currency, SupplDate, CompanyID, SupplOrderNumbClean FROM SpareSuppl "
                       "WHERE SpareSupplID = ?"),
          m_addRecord(db, "INSERT INTO SpareSuppl (SupplPrice, SupplOrderNumb, SupplSpareID, SupplDelivTime, "
                          "SparePartID, LeadTime, LeadTimeType, Currency, SupplDate, CompanyID, SupplOrderNumbClean, "
                          "SupplSpirID, SpareSupplID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
          m_addLine(db, "INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo, SupplCom, SupplInit, "
                        "SupplNorm, Status) VALUES (?,?,?,?,?,?,?,?)"),
          m_addUse(db, "INSERT INTO SPARESPIREQUIP (NoPartsEquip, DrawNo, PosNo, SPIREQUIPID, SparePartID) "
                       "VALUES (?,?,?,?,?)"),
          m_units(db, "SELECT SerialNumber, TAGNumber FROM SerialSpirEquip WHERE SpirEquipID = ? ORDER BY SerialID"),
          m_addUnit(db, "INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber) VALUES (?,?,?)"),
          m_parentUnits(db, "SELECT SerialID FROM SerialSpirEquip WHERE SpirEquipID = ? ORDER BY SerialID"),
          m_addSubUnit(db, "INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber, OperatorEquipNumber, "
                           "ParentID) VALUES (?,'','','',?)")
    {
    }

    // Makes the whole copy in one transaction and returns the number of distinct parts, not of
    // uses: 10,000 for 10,000 lines, although 10,199 uses are stored. Call it once per object,
    // since m_parts and m_itemNo keep their contents afterwards. An error thrown on the way leaves
    // before COMMIT, so the copy is not made permanent.
    int run()
    {
        // IMMEDIATE takes the write lock at once, before the counters are read, so no other
        // connection can change them in between.
        Exec(m_db, "BEGIN IMMEDIATE");
        Statement(m_db, "SELECT SpirEquipID, SpirId, SupplId FROM Rec_Config_ID").step([&](sqlite3_stmt* row) {
            m_equipCounter = sqlite3_column_int64(row, 0);
            m_spirCounter = sqlite3_column_int64(row, 1);
            m_supplCounter = sqlite3_column_int64(row, 2);
        });
        // The new SPIR's id is one above the raised counter: Fill leaves the counter at 1, it
        // becomes 2, and the copy is SPIR 3. The value written back at the end is 2, so a
        // following copy would get 4.
        m_target = ++m_spirCounter + 1;
        std::string project, company;
        Statement(m_db, "SELECT Hist_Project, Hist_Oper_Company FROM HistSpir WHERE SPIRID = ? ORDER BY HistID")
            .integer(1, kSource)
            .step([&](sqlite3_stmt* row) {
                project = text(row, 0);
                company = text(row, 1);
            });
        // The supplier reference is blanked, the revision starts again at 0.00, and null remarks,
        // advisor and advisor's number become empty texts. Columns not named here, such as
        // PurchaseOrder and SpareItems, take their defaults.
        Statement addSpir(m_db, "INSERT INTO SPIR (SPIRID, EquipmSuppl, FocalPointSuppl, SupplRef, SPIRDescrip, "
                                "Remarks, SparePartAdvisor, SPIRIDSuppl, AdvSpirNo, LastRevision, ProjectCode, "
                                "SubmitDateSuppl) SELECT ?, EquipmSuppl, FocalPointSuppl, '', ?, IFNULL(Remarks, ''), "
                                "IFNULL(SparePartAdvisor, ''), SPIRIDSuppl, IFNULL(AdvSpirNo, ''), '0.00', "
                                "ProjectCode, ? FROM SPIR WHERE SPIRID = ?");
        const std::string today = kToday.toString(Qt::ISODate).toStdString();
        // Keep step() in this chain: the temporary text of the description lives until the end of
        // the whole expression, and the statement reads it where it lies.
        addSpir.integer(1, m_target).text(2, kDescription.toStdString()).text(3, today).integer(4, kSource).step();

        // The ids are gathered before copying starts, so the query is not still running while rows
        // are added to the table it reads.
        std::vector<sqlite3_int64> mains;
        Statement findMains(m_db, "SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = ? AND ParentEquip = SPIREQUIPID "
                                  "ORDER BY SPIREQUIPID");
        findMains.integer(1, kSource);
        findMains.each([&](sqlite3_stmt* row) { mains.push_back(sqlite3_column_int64(row, 0)); });
        for (const sqlite3_int64 main : mains) {
            // The tree first, each parent before its children, then its copies.
            std::vector<std::pair<sqlite3_int64, int>> tree;
            collect(main, -1, tree);
            // Runs parallel to `tree`: copies[i] is the new id of tree[i]. A parent stands before
            // its children, so its copy's id is there when they need it. For the first group at
            // 10,000 lines the tree is (1, -1), (2, 0) and the copies are 501 and 502, the second
            // under 501.
            std::vector<sqlite3_int64> copies;
            for (const auto& [equip, parent] : tree)
                copies.push_back(copyEquipment(equip, parent < 0 ? 0 : copies[size_t(parent)]));
        }

        // m_itemNo has been raised once for each new line, so it is also the number of spare items
        // to add.
        Statement(m_db, "UPDATE SPIR SET SpareItems = SpareItems + ? WHERE SPIRID = ?")
            .integer(1, m_itemNo)
            .integer(2, m_target)
            .step();
        // Stores the ids used up by the copy, inside the same transaction as the rows that carry
        // them.
        Statement(m_db, "UPDATE Rec_Config_ID SET SpirEquipID = ?, SpirId = ?, SupplId = ?")
            .integer(1, m_equipCounter)
            .integer(2, m_spirCounter)
            .integer(3, m_supplCounter)
            .step();
        Statement(m_db, "INSERT INTO HistSpir (dDate, Hist_Project, Hist_Oper_Company, SPIRID) VALUES (?,?,?,?)")
            .text(1, today)
            .text(2, project)
            .text(3, company)
            .integer(4, m_target)
            .step();
        Exec(m_db, "COMMIT");
        return int(m_itemNo);
    }

private:
    // A column's text as a string of its own, since SQLite's pointer does not outlast the next
    // step or reset. Null becomes an empty text. The length is asked for after the text, so it is
    // that of the UTF-8 form.
    static std::string text(sqlite3_stmt* row, int column)
    {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(row, column))) : std::string();
    }

    // Adds `equip` and then everything below it, depth first. `parent` is the index in `tree` of
    // the equipment above, or -1 for a main equipment. A main equipment names itself as its
    // parent, so m_children leaves out the row itself; without that the recursion would not end.
    void collect(sqlite3_int64 equip, int parent, std::vector<std::pair<sqlite3_int64, int>>& tree)
    {
        tree.emplace_back(equip, parent);
        const int self = int(tree.size()) - 1;
        // The children are read out before descending, because the recursive calls bind and run
        // the same m_children statement.
        std::vector<sqlite3_int64> children;
        m_children.integer(1, equip).each([&](sqlite3_stmt* row) { children.push_back(sqlite3_column_int64(row, 0)); });
        for (const sqlite3_int64 child : children)
            collect(child, self, tree);
    }

    // Copies one equipment under `parentCopy` (0: a main equipment of the copy); its new id.
    sqlite3_int64 copyEquipment(sqlite3_int64 source, sqlite3_int64 parentCopy)
    {
        const sqlite3_int64 id = ++m_equipCounter;
        sqlite3_int64 numberUnits = 0;
        // The texts stay here until the statement is stepped, which reads them where they lie.
        std::string type, model;
        m_equipment.integer(1, source).step([&](sqlite3_stmt* row) {
            numberUnits = sqlite3_column_int64(row, 0);
            // A null type is stored as a single space, whereas an empty one stays empty.
            type = sqlite3_column_type(row, 1) == SQLITE_NULL ? std::string(" ") : text(row, 1);
            model = text(row, 2);
            // A main equipment gets its own new id as parent, the mark by which main equipment is
            // found. A bulk indicator other than 0 is stored as -1.
            m_addEquipment.integer(1, id)
                .integer(2, numberUnits)
                .text(3, type)
                .text(4, model)
                .integer(5, sqlite3_column_int64(row, 3))
                .integer(6, m_target)
                .integer(7, parentCopy ? parentCopy : id)
                .integer(8, sqlite3_column_int64(row, 4) ? -1 : 0);
        });
        m_addEquipment.step();

        // Holds one use with texts of its own, which stay in place while m_addUse is bound and
        // stepped.
        struct Use {
            sqlite3_int64 parts;
            std::string drawNo, posNo;
            sqlite3_int64 part;
        };
        std::vector<Use> uses;
        // Read out in full first, since the loop below inserts into the same table.
        m_uses.integer(1, source).each([&](sqlite3_stmt* row) {
            uses.push_back({sqlite3_column_int64(row, 0), text(row, 1), text(row, 2), sqlite3_column_int64(row, 3)});
        });
        for (const Use& use : uses) {
            // Brings the part's line in the copy up to date before the use is stored. New lines
            // are thus numbered in the order in which their parts are first used.
            copyLine(use.part);
            m_addUse.integer(1, use.parts).text(2, use.drawNo).text(3, use.posNo).integer(4, id).integer(5, use.part);
            m_addUse.step();
        }

        // A main equipment takes over the source's units, with a space added to each serial
        // number: 'SN-1' becomes 'SN-1 '.
        if (!parentCopy) {
            std::vector<std::pair<std::string, std::string>> units;
            m_units.integer(1, source).each(
                [&](sqlite3_stmt* row) { units.emplace_back(text(row, 0) + ' ', text(row, 1)); });
            for (const auto& [serial, tag] : units)
                m_addUnit.integer(1, id).text(2, serial).text(3, tag).step();
        } else {
            // A sub-equipment gets `numberUnits` blank units for each unit of its copied parent,
            // tied to it by ParentID. A parent with 3 units and a sub-equipment of 1 give 3 rows;
            // a count of 0 gives none. The parent's copy must already have its units, which the
            // order of the tree ensures.
            std::vector<sqlite3_int64> parents;
            m_parentUnits.integer(1, parentCopy).each(
                [&](sqlite3_stmt* row) { parents.push_back(sqlite3_column_int64(row, 0)); });
            for (const sqlite3_int64 parent : parents)
                for (sqlite3_int64 i = 0; i < numberUnits; ++i)
                    m_addSubUnit.integer(1, id).integer(2, parent).step();
        }
        return id;
    }

    // The part's line in the copy: new, with its supplier record and the next item number, or the
    // quantities of the source's line over the copy's.
    void copyLine(sqlite3_int64 part)
    {
        sqlite3_int64 supplier = 0;
        std::string quantities[3];
        sqlite3_int64 status = 0;
        // The quantities come from the source SPIR's line, with nulls turned into empty texts, for
        // a new line as well as for an update.
        const bool found = m_sourceLine.integer(1, kSource).integer(2, part).step([&](sqlite3_stmt* row) {
            supplier = sqlite3_column_int64(row, 0);
            for (int i = 0; i < 3; ++i)
                quantities[i] = text(row, i + 1);
            status = sqlite3_column_int64(row, 4);
        });
        if (!found)
            throw SqlError("a part without its SPIR line");
        // insert() reports whether the part is new to the copy. A repeated part, such as part 50
        // on its second equipment, takes neither a supplier record nor an item number; its line is
        // written again from the same source line.
        if (!m_parts.insert(part).second) {
            m_updateLine.text(1, quantities[0])
                .text(2, quantities[1])
                .text(3, quantities[2])
                .integer(4, status)
                .integer(5, m_target)
                .integer(6, part)
                .step();
            return;
        }
        const sqlite3_int64 record = ++m_supplCounter;
        // Passes the eleven columns on as SQLite values instead of texts, so that numbers and
        // nulls need no conversion here.
        const auto addRecord = [&](sqlite3_stmt* row) {
            for (int i = 0; i < 11; ++i)
                m_addRecord.value(i + 1, sqlite3_column_value(row, i));
        };
        // The source's own record is looked up only when the part has no catalogue record. Part 4
        // is copied from its catalogue record at 14 rather than its own at 16.5; part 5 has none
        // there and keeps its own at 17.5.
        if (!m_catalogue.integer(1, part).step(addRecord) && !m_record.integer(1, supplier).step(addRecord))
            throw SqlError("a part without a supplier record");
        // Completes the row with the two values that are not copied: the new SPIR as owner and the
        // new record's id.
        m_addRecord.integer(12, m_target).integer(13, record).step();
        // The line points to the record just added, not to the source's. Item numbers run from 1
        // without gaps.
        m_addLine.integer(1, m_target)
            .integer(2, part)
            .integer(3, record)
            .integer(4, ++m_itemNo)
            .text(5, quantities[0])
            .text(6, quantities[1])
            .text(7, quantities[2])
            .integer(8, status)
            .step();
    }

    sqlite3* m_db;
    Statement m_equipment, m_children, m_addEquipment, m_uses, m_sourceLine, m_updateLine, m_catalogue, m_record,
        m_addRecord, m_addLine, m_addUse, m_units, m_addUnit, m_parentUnits, m_addSubUnit;
    // The counters hold the last id given out, so they are raised before use; m_target is the
    // exception, one above m_spirCounter.
    sqlite3_int64 m_equipCounter = 0, m_spirCounter = 0, m_supplCounter = 0, m_target = 0, m_itemNo = 0;
    // The parts that already have a line in the copy, kept in memory in place of a query for each
    // use.
    std::set<sqlite3_int64> m_parts;
};

inline int BareCopyInto(const QString& path)
{
    const Connection db = Open(path.toStdString(), SQLITE_OPEN_READWRITE);
    // The settings come before run() begins its transaction, because SQLite ignores a change of
    // foreign key enforcement inside one.
    Exec(db.get(), kProgramsSettings);
    return BareCopy(db.get()).run();
}

} // namespace spircopy

// The installation with the SPIR of `lines` lines, and a copy of its database to restore before each
// run.
class SpirCopyFixture {
public:
    explicit SpirCopyFixture(int lines) : m_lines(lines)
    {
        m_original = MakeInstallation(m_dir.filePath(QStringLiteral("installation")));
        spircopy::Fill(m_original, lines);
    }

    // What a side's run in a benchmark (RunComparedSide) needs.
    QString fresh(bool program) const { return restored(program ? QStringLiteral("program") : QStringLiteral("bare")); }
    // True when the side finished its copy. The bare side is judged by its line count, and an
    // SqlError from it passes on to the caller.
    bool run(bool program, const QString& path) const
    {
        return program ? spircopy::ProgramCopy(path) : spircopy::BareCopyInto(path) == m_lines;
    }
    static const char* failure(bool program)
    {
        return program ? "the copy did not complete" : "the bare copy stored other lines";
    }

    // The database restored under the name given, whose path is returned.
    QString restored(const QString& side) const
    {
        // The file lies in the installation's folder, so the data files made beside the original
        // also stand beside the restored database.
        const QString path = m_dir.filePath(QStringLiteral("installation/") + side + QStringLiteral(".mdb"));
        // QFile::copy does not overwrite, so the last run's database has to go first.
        QFile::remove(path);
        QFile::copy(m_original, path);
        // A copied file takes over the original's permissions; both sides need to write to it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // Both sides run once and compared: empty when they store the same rows, else why not.
    const QString& difference()
    {
        // The check runs once per fixture, and its result, good or bad, is given again on later
        // calls.
        if (!m_checked) {
            m_checked = true;
            m_difference = check();
        }
        return m_difference;
    }
    // Compares a side's database after its runs with what the program stored in the check, so it
    // needs difference() to have come back empty before.
    QString differenceFromReference(const QString& path) const
    {
        return StoredDifference(m_referencePath, m_reference, path, ReadStoredTables(path));
    }

private:
    QString check()
    {
        // The names differ from those fresh() uses, so the timed runs do not replace the reference
        // database.
        m_referencePath = restored(QStringLiteral("check-program"));
        const QString bare = restored(QStringLiteral("check-bare"));
        if (!spircopy::ProgramCopy(m_referencePath))
            return QStringLiteral("the copy did not complete");
        // An error of the bare side becomes a message here, so it is reported as a difference
        // instead of ending the benchmark.
        try {
            if (const int stored = spircopy::BareCopyInto(bare); stored != m_lines)
                return QStringLiteral("the bare copy stored %1 lines of %2").arg(stored).arg(m_lines);
        } catch (const SqlError& e) {
            return QStringLiteral("the bare copy failed: ") + QString::fromStdString(e.what());
        }
        m_reference = ReadStoredTables(m_referencePath);
        const QString difference = StoredDifference(m_referencePath, m_reference, bare, ReadStoredTables(bare));
        if (!difference.isEmpty())
            return QStringLiteral("the sides store different rows (program / bare): ") + difference;
        // Goes to the error output, apart from the results that the benchmark library prints on
        // the standard output.
        std::fprintf(stderr, "%d lines: both sides store the same rows in every table\n", m_lines);
        return QString();
    }

    int m_lines;
    // Holds the original and the restored databases, and removes them when the fixture is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_original;
    bool m_checked = false;
    QString m_difference;
    QString m_referencePath;
    StoredTables m_reference;
};

// Registers both sides at 10,000 and 100,000 lines (or the sizes given), one copy a repetition.
inline void RegisterSpirCopyBenchmarks(const std::vector<int>& sizes)
{
    for (const bool program : {true, false}) {
        // `program` is captured by value because the function runs long after this loop has ended.
        auto* b = benchmark::RegisterBenchmark(program ? "ProgramCopySpir" : "BareCopySpir",
                                               [program](benchmark::State& state) {
                                                   RunComparedSide(
                                                       state, FixtureOfSize<SpirCopyFixture>(int(state.range(0))),
                                                       program);
                                               });
        for (const int lines : sizes)
            b->Arg(lines);
        // Fixing one iteration keeps the library from choosing a count of its own; a copy adds
        // rows, so a second one on the same database would not start from the same state.
        b->Iterations(1)->Unit(benchmark::kMillisecond);
    }
}

} // namespace quorvel::bench
