/*
 * Checks what a caller sees of recordsets opened on a small table of three rows: moving and
 * counting, the types of values read, adding, editing and deleting rows, and the numbers given to
 * new rows. Changes follow one path: addNew or edit opens a row, setField fills it, and update
 * writes it or cancelUpdate drops it. The results are then compared with what separate statements
 * read from the same database, so a test fails if the recordset and the table disagree.
 */
#include "DbFixture.h"

#include "platform/db/RequireRow.h"
#include "platform/db/Schema.h"
#include "platform/db/Workspace.h"

#include <map>

using namespace quorvel::db;

namespace {

// Gives each test the table Spir with the names "one", "two" and "three" under the keys 1 to 3.
// Many expected numbers rest on this: the next AutoNumber is 4, and the row count starts at 3. The
// inserts leave out Budget, Done and Note, so Budget reads as null and Done as 0 until a test sets
// them.
class RecordsetTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        createTable(*db, TableDef{QStringLiteral("Spir"),
                                  {{QStringLiteral("SpirId"), FieldType::AutoNumber},
                                   {QStringLiteral("Name"), FieldType::Text, 10},
                                   {QStringLiteral("Budget"), FieldType::Currency},
                                   {QStringLiteral("Made"), FieldType::DateTime},
                                   {QStringLiteral("Done"), FieldType::YesNo},
                                   {QStringLiteral("Note"), FieldType::Memo, 0, false, QStringLiteral("none")}},
                                  {{QStringLiteral("PrimaryKey"), {QStringLiteral("SpirId")}, true, true}},
                                  {}});
        for (const char* name : {"one", "two", "three"})
            db->execute(QStringLiteral("INSERT INTO Spir (Name, Made) VALUES (?, ?)"),
                        {QString::fromLatin1(name), QDate(2024, 1, 2)});
    }
};

} // namespace

// The check a write makes of the rows it writes under: every key must be stored, a key given twice
// counts once, and no key asks for nothing.
TEST_F(RecordsetTest, RowsStoredForEveryKey)
{
    // {2, 2, 4} must fail although two of its three entries name a stored row, while {1, 3, 3}
    // must pass although it finds just two rows for three entries. Comparing the number of rows
    // with the length of the list would get the second one wrong.
    const struct {
        QList<qint32> keys;
        bool stored;
    } cases[] = {{{1}, true}, {{1, 3, 3}, true}, {{}, true}, {{4}, false}, {{1, 4}, false}, {{2, 2, 4}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(rowsStored(*db, QStringLiteral("Spir"), QStringLiteral("SpirId"), c.keys), c.stored) << c.keys.size();
        // requireRows raises where rowsStored answers false; errorOf gives 0 when nothing was
        // raised.
        EXPECT_EQ(errorOf([&] { requireRows(*db, QStringLiteral("Spir"), QStringLiteral("SpirId"), c.keys); }),
                  c.stored ? 0 : err::NoCurrentRecord);
    }
}

TEST_F(RecordsetTest, MovesAndCountsAsDao)
{
    Recordset rs = db->openRecordset(QStringLiteral("SELECT * FROM Spir ORDER BY SpirId"));
    EXPECT_FALSE(rs.bof());
    // The count grows with the furthest row reached: 1 on opening, 2 after moveNext, 3 after
    // moveLast. Code that needs the full number has to call moveLast first.
    EXPECT_EQ(rs.recordCount(), 1) << "rows reached so far";
    rs.moveNext();
    EXPECT_EQ(rs.recordCount(), 2);
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.field(QStringLiteral("name")).toString(), QStringLiteral("three"));
    rs.movePrevious();
    EXPECT_EQ(rs[QStringLiteral("NAME")].toString(), QStringLiteral("two"));
    rs.moveFirst();
    // Stepping back from the first row is allowed and lands before it, where bof is true and
    // reading a field raises.
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(errorOf([&] { rs.field(0); }), err::NoCurrentRecord);
    rs.moveLast();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.field(QStringLiteral("Name")); }), err::NoCurrentRecord);
    // The step from the last row to eof succeeded above; a further step from eof is the one that
    // raises.
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), err::NoCurrentRecord);

    // With no rows, bof and eof are true together, and even moveFirst raises, so callers must test
    // for emptiness before moving.
    Recordset empty = db->openRecordset(QStringLiteral("SELECT * FROM Spir WHERE SpirId < 0"));
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_EQ(errorOf([&] { empty.moveFirst(); }), err::NoCurrentRecord);
}

TEST_F(RecordsetTest, FieldsReadAsTheirTypesWithNullDistinctFromEmpty)
{
    db->execute(QStringLiteral("UPDATE Spir SET Note = '', Budget = 12, Done = -1 WHERE Name = 'one'"));
    db->execute(QStringLiteral("UPDATE Spir SET Note = NULL, Made = '2024-05-06 07:08:09' WHERE Name = 'two'"));
    // A bare table name opens the table just as a SELECT would. Field positions count from 0, so
    // position 3 is Made.
    Recordset rs = db->openRecordset(QStringLiteral("Spir"));
    EXPECT_EQ(rs.fieldCount(), 6);
    EXPECT_EQ(rs.fieldName(3), QStringLiteral("Made"));
    EXPECT_EQ(rs.field(QStringLiteral("Note")), QVariant(QString()));
    // Empty text must not read as null, or a Note set to '' could not be told from one that was
    // never filled. The second row, with Note = NULL, is the opposite case.
    EXPECT_FALSE(rs.field(QStringLiteral("Note")).isNull());
    // The statement wrote the integer 12, yet the value reads as a double: the type follows the
    // Currency column and not the way the number was written.
    EXPECT_EQ(rs.field(QStringLiteral("Budget")).metaType().id(), QMetaType::Double);
    EXPECT_EQ(rs.field(QStringLiteral("Done")).toInt(), -1);
    // A stored value without a time reads as a QDate; the second row, stored with 07:08:09, reads
    // as a QDateTime.
    EXPECT_EQ(rs.field(QStringLiteral("Made")), QVariant(QDate(2024, 1, 2)));
    rs.moveNext();
    EXPECT_TRUE(rs.field(QStringLiteral("Note")).isNull());
    EXPECT_TRUE(rs.field(QStringLiteral("Budget")).isNull());
    EXPECT_EQ(rs.field(QStringLiteral("Made")), QVariant(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))));
    EXPECT_EQ(rs.field(QStringLiteral("Done")).toInt(), 0);
    EXPECT_EQ(errorOf([&] { rs.field(QStringLiteral("Nothing")); }), err::ItemNotFound);
    // A date bound as a parameter compares with the stored text.
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT count(*) FROM Spir WHERE Made >= ?"), {QDate(2024, 5, 6)})
                  .field(0)
                  .toInt(),
              1);
}

TEST_F(RecordsetTest, SharedNamesOfAJoinReadAsTableDotField)
{
    db->execute(QStringLiteral("CREATE TABLE Equip (SpirId INTEGER, Name TEXT, Tag TEXT)"));
    db->execute(QStringLiteral("INSERT INTO Equip VALUES (1, 'pump', 'P-1')"));
    Recordset rs =
        db->openRecordset(QStringLiteral("SELECT * FROM Spir INNER JOIN Equip ON Spir.SpirId = Equip.SpirId"));
    // SpirId and Name occur in both tables, so they are reached with the table in front, in either
    // case of letters. Tag occurs once and keeps its plain name.
    EXPECT_EQ(rs.field(QStringLiteral("Spir.Name")).toString(), QStringLiteral("one"));
    EXPECT_EQ(rs.field(QStringLiteral("equip.name")).toString(), QStringLiteral("pump"));
    EXPECT_EQ(rs.field(QStringLiteral("Tag")).toString(), QStringLiteral("P-1"));
    // The bare shared name gives -1 instead of silently picking one of the two columns.
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("Name")), -1);
    EXPECT_FALSE(rs.isUpdatable());
    EXPECT_EQ(errorOf([&] { rs.edit(); }), err::NotUpdatable);
}

// A statement prepared before its table gained a field is prepared anew by the engine when it next
// runs; recordsets opened after that show the new field.
TEST_F(RecordsetTest, FieldsFollowAStatementPreparedAnew)
{
    // All opens use this one text, so the statement prepared for six fields is met again after the
    // table has gained a seventh.
    const QString sql = QStringLiteral("SELECT * FROM Spir WHERE SpirId = ?");
    EXPECT_EQ(db->openRecordset(sql, {1}).fieldCount(), 6);
    addField(*db, QStringLiteral("Spir"), FieldDef{QStringLiteral("Tag"), FieldType::Text, 10});
    db->execute(QStringLiteral("UPDATE Spir SET Tag = 'T-1'"));
    // The result is dropped: this run is the one that meets the changed table, and the check is
    // made on the open that follows it.
    db->openRecordset(sql, {1});
    const Recordset rs = db->openRecordset(sql, {1});
    EXPECT_EQ(rs.fieldCount(), 7);
    EXPECT_EQ(rs.field(QStringLiteral("tag")).toString(), QStringLiteral("T-1"));
}

TEST_F(RecordsetTest, SnapshotStaysStableWhileTheTableChanges)
{
    Recordset rs = db->openRecordset(QStringLiteral("SELECT Name FROM Spir"));
    db->execute(QStringLiteral("DELETE FROM Spir"));
    // The move comes after the DELETE, so rows two and three, not yet reached when the table was
    // emptied, must still be there.
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("three"));
}

TEST_F(RecordsetTest, AddNewAndEditWriteBackByRowid)
{
    // The condition leaves "one" and "three" in the recordset, so the moveNext further down goes
    // from "one" straight to "three".
    Recordset rs = db->openRecordset(QStringLiteral("SELECT SpirId, Name, Budget, Note FROM Spir WHERE Name <> 'two'"));
    ASSERT_TRUE(rs.isUpdatable());
    rs.addNew();
    EXPECT_EQ(rs.field(QStringLiteral("SpirId")).toInt(), 4) << "the AutoNumber is given at addNew";
    EXPECT_EQ(rs.field(QStringLiteral("Note")).toString(), QStringLiteral("none")) << "defaults fill the new row";
    rs.setField(QStringLiteral("Name"), QStringLiteral("four"));
    // Rounded to four decimals when saved: 1.234567 becomes 1.2346, as the second recordset reads
    // below.
    rs.setField(QStringLiteral("Budget"), 1.234567);
    rs.update();
    EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QStringLiteral("one")) << "current row as before addNew";
    rs.moveNext();
    rs.edit();
    rs.setField(1, QStringLiteral("THREE"));
    rs.update();
    EXPECT_EQ(rs.field(1).toString(), QStringLiteral("THREE"));
    // The update before this closed the edit, so another one without addNew or edit has nothing to
    // write and raises.
    EXPECT_EQ(errorOf([&] { rs.update(); }), err::UpdateWithoutAddNew);

    Recordset check = db->openRecordset(QStringLiteral("SELECT Name, Budget, Note FROM Spir ORDER BY SpirId"));
    check.moveLast();
    EXPECT_EQ(check.field(0).toString(), QStringLiteral("four"));
    EXPECT_DOUBLE_EQ(check.field(1).toDouble(), 1.2346) << "Currency keeps four decimals";
    EXPECT_EQ(check.field(2).toString(), QStringLiteral("none"));
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT count(*) FROM Spir WHERE Name = 'THREE'")).field(0).toInt(), 1);

    // A refused update raises and keeps the edit open.
    rs.edit();
    // Name holds 10 characters and this text has 13. setField accepts it; the length is refused at
    // update.
    rs.setField(1, QStringLiteral("much too long"));
    EXPECT_EQ(errorOf([&] { rs.update(); }), err::FieldTooSmall);
    rs.cancelUpdate();
}

TEST_F(RecordsetTest, AutoNumbersOfUnsavedRowsAreUsedUp)
{
    // Keys 1..3 exist: starting rows until the number reaches 6 leaves 4 and 5 unused.
    Recordset rs = db->openRecordset(QStringLiteral("Spir"));
    int number = 0;
    do {
        // Calling addNew while a new row is still open drops that row but not its number: the loop
        // takes 4, 5 and 6 and leaves with 6 open.
        rs.addNew();
        number = rs.field(QStringLiteral("SpirId")).toInt();
    } while (number < 6);
    rs.setField(QStringLiteral("Name"), QStringLiteral("six"));
    rs.update();
    // A plain INSERT continues after the number the recordset took, so it gets 7.
    db->execute(QStringLiteral("INSERT INTO Spir (Name) VALUES ('seven')"));
    Recordset check = db->openRecordset(QStringLiteral("SELECT SpirId FROM Spir WHERE SpirId > 3 ORDER BY SpirId"));
    EXPECT_EQ(check.field(0).toInt(), 6);
    check.moveNext();
    EXPECT_EQ(check.field(0).toInt(), 7);

    // A table that never had a row starts at 1.
    db->execute(QStringLiteral("CREATE TABLE Fresh (Id INTEGER PRIMARY KEY AUTOINCREMENT, T TEXT)"));
    Recordset fresh = db->openRecordset(QStringLiteral("Fresh"));
    fresh.addNew();
    EXPECT_EQ(fresh.field(0).toInt(), 1);
    // Number 1 went to the row dropped here, so the row saved below is stored under 2.
    fresh.addNew();
    EXPECT_EQ(fresh.field(0).toInt(), 2);
    fresh.update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Id FROM Fresh")).toInt(), 2);

    // A table whose sequence was lost goes on after its highest key.
    db->execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'Fresh'"));
    fresh.addNew();
    EXPECT_EQ(fresh.field(0).toInt(), 3);
    // The row with 3 was never saved, so the highest key is still 2. Getting 4 shows that the lost
    // sequence was taken up again when 3 was given out, and that the key is not worked out afresh
    // from the table.
    fresh.addNew();
    EXPECT_EQ(fresh.field(0).toInt(), 4);
}

// Rows added one after the other in a transaction take their numbers without a write each: a number
// is still used up when it is taken, as every other statement sees, and a rollback gives back what
// the transaction took.
TEST_F(RecordsetTest, AutoNumbersTakenInATransactionAreUsedUpWhenTaken)
{
    Workspace ws(db);
    // Reads SQLite's own record of the highest number used for Spir, which is what a plain INSERT
    // goes by.
    const auto sequence = [&] { return scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Spir'")); };
    const auto key = [&](const char* name) {
        return scalar(QStringLiteral("SELECT SpirId FROM Spir WHERE Name = '%1'").arg(QLatin1String(name))).toInt();
    };
    Recordset rs = db->openRecordset(QStringLiteral("Spir"));
    ws.beginTrans();
    for (const char* name : {"four", "five", "six"}) {
        rs.addNew();
        rs.setField(QStringLiteral("Name"), QString::fromLatin1(name));
        rs.update();
    }
    EXPECT_EQ(key("four"), 4);
    EXPECT_EQ(key("six"), 6);
    // A row started and given up keeps its number from any other row.
    rs.addNew();
    EXPECT_EQ(rs.field(QStringLiteral("SpirId")).toInt(), 7);
    rs.cancelUpdate();
    // The highest stored key is 6 here, but the sequence must already say 7. If a number held by
    // the recordset stayed unrecorded, an INSERT could be given the same one.
    EXPECT_EQ(sequence().toInt(), 7);
    rs.addNew();
    EXPECT_EQ(rs.field(QStringLiteral("SpirId")).toInt(), 8);
    // Runs while the row with 8 is still open, and so must get 9. The open row is saved afterwards
    // under its own 8, which means that keys need not be stored in rising order.
    db->execute(QStringLiteral("INSERT INTO Spir (Name) VALUES ('other')"));
    rs.setField(QStringLiteral("Name"), QStringLiteral("eight"));
    rs.update();
    EXPECT_EQ(key("other"), 9);
    EXPECT_EQ(key("eight"), 8);
    // Must give 10 and not 9: the recordset cannot simply count on from its own last number, 8,
    // since another statement has used one in between.
    rs.addNew();
    rs.setField(QStringLiteral("Name"), QStringLiteral("ten"));
    rs.update();
    EXPECT_EQ(key("ten"), 10);
    rs.addNew(); // taken, never saved
    ws.rollback();
    // Numbers 4 to 11 were taken since beginTrans, and the rollback returns the sequence to 3
    // together with the three original rows.
    EXPECT_EQ(sequence().toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Spir")).toInt(), 3);

    ws.beginTrans();
    // The same recordset goes on after the rollback and must start at 4 again. A number remembered
    // from the undone transaction would give 12 here.
    rs.addNew();
    rs.setField(QStringLiteral("Name"), QStringLiteral("four"));
    rs.update();
    rs.addNew();
    rs.addNew(); // the first of the two is used up
    rs.setField(QStringLiteral("Name"), QStringLiteral("six"));
    rs.update();
    rs.addNew(); // taken, never saved
    // The commit keeps the number of the row that was never saved: the sequence ends at 7 although
    // the highest stored key is 6.
    ws.commitTrans();
    EXPECT_EQ(key("four"), 4);
    EXPECT_EQ(key("six"), 6);
    EXPECT_EQ(sequence().toInt(), 7);
}

TEST_F(RecordsetTest, CloneAndRemove)
{
    Recordset rs = db->openRecordset(QStringLiteral("Spir"));
    Recordset other = rs.clone();
    other.moveLast();
    EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QStringLiteral("one")) << "a clone moves on its own";
    rs.remove();
    // After remove the position stays on the deleted row. Reading there raises an error of its
    // own, different from the one at bof or eof, until a move leaves the row.
    EXPECT_EQ(errorOf([&] { rs.field(0); }), err::NoCurrentRecordAfterDelete);
    rs.moveNext();
    EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QStringLiteral("two"));
    rs.moveFirst();
    EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QStringLiteral("two")) << "deleted rows are passed over";
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Spir")).toInt(), 2);
}

// After update a new row shows what reading it again shows: the engine's conversions of the values
// written, the defaults and keys it fills in, and what triggers change.
TEST_F(RecordsetTest, NewRowShowsWhatTheTableHolds)
{
    // The columns cover the ways SQLite converts by declared type. B has no type and so takes
    // values as they come, and R is a REAL whose default is written as the integer 1.
    db->execute(
        QStringLiteral("CREATE TABLE Kinds (Id INTEGER PRIMARY KEY, T VARCHAR(20), L INTEGER, D DOUBLE, "
                       "C CURRENCY, M DATETIME, B, Y YESNO DEFAULT 0, N TEXT DEFAULT 'none', R REAL DEFAULT 1)"));
    // This default is worked out by the engine at the insert, so its text alone does not tell what
    // the new row holds.
    db->execute(QStringLiteral("CREATE TABLE Filled (T TEXT, Day DATETIME DEFAULT CURRENT_DATE)"));
    db->execute(QStringLiteral("CREATE TABLE Upper (T TEXT)"));
    // The trigger changes the row after it is inserted, so "a" ends up as "A". A recordset that
    // kept the values it was given would show the wrong text.
    db->execute(QStringLiteral("CREATE TRIGGER UpperT AFTER INSERT ON Upper BEGIN UPDATE Upper SET T = upper(T) WHERE "
                               "rowid = new.rowid; END"));
    const QDate day(2024, 5, 6);
    // Each case sets one field and leaves the others to their defaults. An INTEGER column in
    // SQLite turns the text " 8 " into 8 and 3.0 into 3, but keeps "x" as text and 3.5 as a real.
    // The case with Id 100 comes after 25 other rows of Kinds, so its key is still the highest,
    // which the lookup below depends on.
    const struct {
        const char* table;
        const char* field;
        QVariant value;
    } cases[] = {
        {"Kinds", "T", QStringLiteral("text")},
        {"Kinds", "T", 12},
        {"Kinds", "T", 2.5},
        {"Kinds", "T", day},
        {"Kinds", "T", QString()},
        {"Kinds", "L", 7},
        {"Kinds", "L", QStringLiteral(" 8 ")},
        {"Kinds", "L", QStringLiteral("x")},
        {"Kinds", "L", 3.0},
        {"Kinds", "L", 3.5},
        {"Kinds", "L", true},
        {"Kinds", "L", qlonglong(1) << 40},
        {"Kinds", "D", 2},
        {"Kinds", "D", QStringLiteral("1e3")},
        {"Kinds", "D", -0.0},
        {"Kinds", "C", 12},
        {"Kinds", "M", day},
        {"Kinds", "M", QDateTime(day, QTime(7, 8, 9, 500))},
        {"Kinds", "M", QDateTime(day, QTime(0, 0))},
        {"Kinds", "M", QStringLiteral("2024-05-06")},
        {"Kinds", "M", QStringLiteral("12")},
        {"Kinds", "B", QByteArray("\0\1", 2)},
        {"Kinds", "B", QStringLiteral("5")},
        {"Kinds", "B", 5.5},
        {"Kinds", "N", QVariant()},
        {"Kinds", "Id", 100},
        {"Filled", "T", QStringLiteral("a")},
        {"Upper", "T", QStringLiteral("a")},
    };
    std::map<QString, Recordset> tables;
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        // One recordset per table serves all its cases, opened when the table first comes up, so
        // the new rows pile up in it.
        auto [it, opened] = tables.try_emplace(table);
        if (opened)
            it->second = db->openRecordset(table);
        Recordset& rs = it->second;
        rs.addNew();
        rs.setField(QString::fromLatin1(c.field), c.value);
        rs.update();
        // update goes back to the row that was current before addNew, so the new row has to be
        // sought out at the end.
        rs.moveLast();
        // The row just added has the highest rowid, so this reads the same row afresh from the
        // table. A case that gave a key below an existing one would compare with the wrong row.
        const Recordset stored =
            db->openRecordset(QStringLiteral("SELECT * FROM ") + table +
                              QStringLiteral(" WHERE rowid = (SELECT max(rowid) FROM ") + table + QLatin1Char(')'));
        for (int i = 0; i < rs.fieldCount(); ++i) {
            SCOPED_TRACE(
                QStringLiteral("%1 = %2 (%3), field %4")
                    .arg(QLatin1String(c.field), c.value.toString(), QLatin1String(c.value.typeName()), rs.fieldName(i))
                    .toStdString());
            // The types are compared separately because QVariant treats equal numbers of different
            // types as equal: an integer 1 and a double 1.0 would pass the value check alone.
            EXPECT_EQ(rs.field(i).typeId(), stored.field(i).typeId());
            EXPECT_EQ(rs.field(i), stored.field(i));
        }
    }
}
