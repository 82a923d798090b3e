/*
 * Runs the supplier export for SPIR 7 of the fixture's database and checks what it leaves behind:
 * the file, the history row in HistSpir and the message shown to the user. The export call takes
 * no SPIR id, so the id is set beforehand through SetExportSpirID. A success leaves a read-only
 * file, hands back the new revision and fills the history row; a refusal has to leave the target
 * and the history as they were. Failing tests script the expected message first, then export, then
 * look at both places. Several also look for the export's work file, a hidden name ending in .part
 * beside the target.
 */
#include "ExportFixture.h"

#include "exchange/SupplierExport.h"
#include "support/HeldWriteLock.h"
#include "support/Planted.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::test {
namespace {

// GoogleTest builds a new object for each test, so a test may change the input or the path without
// affecting the next one.
class SupplierExportTest : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        // This id lives outside the fixture object. A test that exports another SPIR sets it
        // again, and this call puts 7 back before the next test.
        SetExportSpirID(7);
        path = filePath(QStringLiteral("SPO123.asc"));
    }

    QString filePath(const QString& name) const { return session.filePath(name); }

    // The last argument is an output: after a success it holds the revision that was written to
    // the file.
    bool exportTo(const QString& target) { return ExportSupplierSpir(*db, target, input, revision); }

    // The texts are awkward on purpose. The currency carries a date behind its code, and the
    // history keeps just EUR; the reason holds a semicolon, which is also the file's field
    // separator; the last text ends in a letter outside ASCII.
    SupplierExportInput input{QStringLiteral("EUR                14-12-2026"), QStringLiteral("-10"),
                              QStringLiteral("Rev; new"), QStringLiteral("Refinery X"), QStringLiteral("OpCo é")};
    QString path;
    QString revision;
};

TEST_F(SupplierExportTest, WritesTheSpirByteForByteAndLeavesTheFileReadOnly)
{
    ASSERT_TRUE(exportTo(path));
    EXPECT_EQ(contents(path), golden(QStringLiteral("supplier_spir.asc")));
    // The stored revision is 1.00, and the export raises it by a whole step to 2.00.
    EXPECT_EQ(revision, QStringLiteral("2.00"));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);
    // QDir leaves out names that start with a dot unless QDir::Hidden is given, so without that
    // flag a work file left behind would go unnoticed here.
    EXPECT_EQ(QDir(session.folder()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".part")).size(), 0);
}

TEST_F(SupplierExportTest, DecimalCommaLocaleWritesTheSameFile)
{
    // The comma is the decimal sign here and the point groups thousands, the reverse of what the
    // file uses.
    ScopedLocale locale({QStringLiteral(","), QStringLiteral("."), QStringLiteral("d-M-yyyy"),
                         QStringLiteral("H:mm:ss"), QStringLiteral("€")});
    // The stored revision is put in the user's form as well: 1,00 has to be read as one, so that
    // the file again says 2.00 and equals the same golden file.
    db->execute(QStringLiteral("UPDATE SPIR SET LastRevision = '1,00' WHERE SPIRID = 7"));
    ASSERT_TRUE(exportTo(path));
    EXPECT_EQ(contents(path), golden(QStringLiteral("supplier_spir.asc")));
}

// Quantities an older window stored in the user's form go out in the point form; other texts as stored.
TEST_F(SupplierExportTest, QuantitiesStoredInTheUsersFormAreWrittenInThePointForm)
{
    ScopedLocale locale({QStringLiteral(","), QStringLiteral("."), QStringLiteral("d-M-yyyy"),
                         QStringLiteral("H:mm:ss"), QStringLiteral("€")});
    // Three spellings go in: 0,5 is in the user's form and becomes 0.5, while 0.5 and 2.00 already
    // have the point form and must stay. Reading their point as this locale's thousands sign would
    // turn 0.5 into 5 and 2.00 into 200.
    db->execute(QStringLiteral("UPDATE SpirSpare SET SupplCom = '0,5', SupplInit = '0.5', SupplNorm = '2.00' "
                               "WHERE SparePartID = 1001"));
    ASSERT_TRUE(exportTo(path));
    EXPECT_TRUE(contents(path).contains(";0.5;0.5;2.00;")) << contents(path).toStdString();
}

TEST_F(SupplierExportTest, HistoryRowRecordsTheSubmission)
{
    ASSERT_TRUE(exportTo(path));
    const db::Recordset hist = db->openRecordset(QStringLiteral("SELECT * FROM HistSpir WHERE SPIRID = 7"));
    EXPECT_EQ(hist.field("dDate").toDate(), QDate::currentDate());
    EXPECT_EQ(hist.field("Remark").toString(), QStringLiteral("Rev; new"));
    // OldRevision takes the revision before the export, 1.00, and not the 2.00 that goes into the
    // file.
    EXPECT_EQ(hist.field("OldRevision").toString(), QStringLiteral("1.00"));
    EXPECT_EQ(hist.field("Hist_Currency").toString(), QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(hist.field("Hist_ExchangeRate").toDouble(), 0.92);
    EXPECT_EQ(hist.field("Hist_Project").toString(), QStringLiteral("Refinery X"));
    // The input says "OpCo é" but the row holds "OpCo": the part after the space does not reach
    // the history.
    EXPECT_EQ(hist.field("Hist_Oper_Company").toString(), QStringLiteral("OpCo"));
    EXPECT_EQ(hist.field("Hist_Plant").toString(), QStringLiteral("North; East"));
    EXPECT_EQ(hist.field("Hist_Plant_No").toString(), QStringLiteral("P-7"));
    EXPECT_DOUBLE_EQ(hist.field("Price_adjustment").toDouble(), -10);
    // The SPIR row itself is stored by the dialog after success.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastRevision FROM SPIR WHERE SPIRID = 7")).toString(),
              QStringLiteral("1.00"));
}

TEST_F(SupplierExportTest, SpirWithoutHistoryRowGetsOne)
{
    db->execute(QStringLiteral("DELETE FROM HistSpir"));
    ASSERT_TRUE(exportTo(path));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM HistSpir WHERE SPIRID = 7")).toInt(), 1);
    // One row is left in the table, so no WHERE is needed. The new row gets no plant, and
    // QString() equals both a null and an empty text here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Hist_Plant FROM HistSpir")).toString(), QString());
    const QByteArray file = contents(path);
    // The rate is written in thousandths, 0.92 as 920. The semicolon in the reason becomes @#@#,
    // since a bare one would split the field in two. The line ends on both sides pin this as a
    // whole line.
    EXPECT_TRUE(file.contains("\r\n0010;;;Refinery X;OpCo;920;EUR;Rev@#@# new;PO123;\r\n"));
}

TEST_F(SupplierExportTest, SpirWithoutEquipmentIsRefusedAndLeavesNothing)
{
    db->execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, LastRevision) VALUES (8, '####', '0.00')"));
    SetExportSpirID(8);
    ScriptedDialogs dialogs;
    // This refusal is a plain notice with the information icon; the errors in the tests below come
    // with the exclamation icon and a number.
    dialogs.expectMsgBox(QStringLiteral("SPIR does not contain any spare parts or equipments, please add one"),
                         ui::vbInformation, ui::vbOK);
    EXPECT_FALSE(exportTo(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM HistSpir WHERE SPIRID = 8")).toInt(), 0);
}

TEST_F(SupplierExportTest, PartCurrencyWithoutRateStopsTheExport)
{
    // The cases build on each other and are not undone. The third must stay last: once the part
    // has no currency, the message names '' and no longer USD.
    const struct {
        const char* sql;
        QString currency;
    } cases[] = {
        {"UPDATE Currencie SET EXCHANGERATE = 0 WHERE ISOCODE = 'USD'", QStringLiteral("USD")},
        {"UPDATE Currencie SET EXCHANGERATE = NULL WHERE ISOCODE = 'USD'", QStringLiteral("USD")},
        {"UPDATE SpareSuppl SET Currency = NULL WHERE SpareSupplID = 2001", QString()},
    };
    for (const auto& c : cases) {
        db->execute(QString::fromUtf8(c.sql));
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(
            QStringLiteral("The export has been stopped: spare part 'Impeller' (id 1001) has currency '") + c.currency +
                QStringLiteral("', which has no exchange rate (or a rate of 0) in the currency table."),
            ui::vbInformation, ui::vbOK);
        EXPECT_FALSE(exportTo(path));
        EXPECT_FALSE(QFileInfo::exists(path));
        // A successful export sets OldRevision to 1.00, so a null here shows that the refused
        // export did not write to the history row.
        EXPECT_EQ(scalar(QStringLiteral("SELECT OldRevision FROM HistSpir WHERE SPIRID = 7")), QVariant());
    }
}

TEST_F(SupplierExportTest, SecondExportToTheReadOnlyFileFailsAndKeepsTheFirst)
{
    ASSERT_TRUE(exportTo(path));
    const QByteArray first = contents(path);
    // With another reason, a history row written by the refused second export would show in
    // Remark; the first export left the target read-only, which is what stops this one.
    input.reason = QStringLiteral("second");
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 75 in StartBatch: Path/File access error"), ui::vbExclamation, ui::vbOK);
    EXPECT_FALSE(exportTo(path));
    EXPECT_EQ(contents(path), first);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Remark FROM HistSpir WHERE SPIRID = 7")).toString(),
              QStringLiteral("Rev; new"));
}

TEST_F(SupplierExportTest, FailuresReportTheErrorAndLeaveNoFile)
{
    // Each case breaks one thing: an empty revision that cannot be raised, a part whose line in
    // the SPIR is gone, and a target in a folder that does not exist. The last one needs no change
    // to the data, hence SELECT 1. The undo statements have no WHERE and set every row of their
    // table, so rows of other SPIRs added to the fixture would be changed too.
    const struct {
        const char* sql;
        const char* undo;
        QString target;
        QString message;
    } cases[] = {
        {"UPDATE SPIR SET LastRevision = '' WHERE SPIRID = 7", "UPDATE SPIR SET LastRevision = '1.00'",
         QStringLiteral("SPO123.asc"), QStringLiteral("Error 5 in StartBatch: Invalid procedure call or argument")},
        {"UPDATE SpirSpare SET SPIRID = 9 WHERE SparePartID = 1002", "UPDATE SpirSpare SET SPIRID = 7",
         QStringLiteral("SPO123.asc"), QStringLiteral("Error 3021 in StartBatch: No current record.")},
        {"SELECT 1", "SELECT 1", QStringLiteral("missing/SPO123.asc"),
         QStringLiteral("Error 76 in StartBatch: Path not found")},
    };
    for (const auto& c : cases) {
        db->execute(QString::fromUtf8(c.sql));
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(c.message, ui::vbExclamation, ui::vbOK);
        EXPECT_FALSE(exportTo(filePath(c.target)));
        EXPECT_FALSE(QFileInfo::exists(filePath(c.target)));
        EXPECT_EQ(scalar(QStringLiteral("SELECT OldRevision FROM HistSpir WHERE SPIRID = 7")), QVariant());
        // Without the undo, the next case would still meet this case's fault and report the wrong
        // error.
        db->execute(QString::fromUtf8(c.undo));
    }
}

TEST_F(SupplierExportTest, FailedCommitLeavesTheTargetAndTheHistoryAsTheyWere)
{
    // The history row's write is kept only at the commit, where a deferred reference to a missing
    // SPIR refuses it.
    for (const char* sql : {"CREATE TABLE CommitGate (SPIRID INTEGER REFERENCES SPIR (SPIRID) DEFERRABLE "
                            "INITIALLY DEFERRED)",
                            "CREATE TRIGGER HistSpirGate AFTER UPDATE ON HistSpir BEGIN "
                            "INSERT INTO CommitGate VALUES (99999); END"})
        db->execute(QString::fromUtf8(sql));
    const QString existing = filePath(QStringLiteral("SPO124.asc"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier\r\n");
    }
    // One target is new and one already holds a file. The new one must not appear, and the old one
    // must keep its bytes although the export was ready to replace it.
    for (const QString& target : {path, existing}) {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Error 3201 in StartBatch: You cannot add or change a record because a "
                                            "related record is required in table ''."),
                             ui::vbExclamation, ui::vbOK);
        EXPECT_FALSE(exportTo(target));
        EXPECT_EQ(contents(target), target == path ? QByteArray() : QByteArray("earlier\r\n"));
        EXPECT_EQ(QFileInfo::exists(path), false);
        EXPECT_EQ(scalar(QStringLiteral("SELECT OldRevision FROM HistSpir WHERE SPIRID = 7")), QVariant());
        // The filter ".asc." matches work names such as .SPO124.asc.part but not SPO124.asc
        // itself, which is meant to be there.
        EXPECT_EQ(QDir(session.folder()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".asc.")),
                  QStringList());
    }
    // Once the commit goes through, the same target is written.
    db->execute(QStringLiteral("DROP TRIGGER HistSpirGate"));
    EXPECT_TRUE(exportTo(existing));
    EXPECT_EQ(contents(existing), golden(QStringLiteral("supplier_spir.asc")));
}

// Another program deletes the SPIR while the export waits for the write lock: no file is placed, the
// history row stays as it was, and the export says that the SPIR's record is gone.
TEST_F(SupplierExportTest, ASpirDeletedWhileTheExportWaitsIsNotExported)
{
    // Ordering by HistID gives both snapshots the same row order, so comparing the lists compares
    // the contents.
    const QStringList history = Rows(*db, QStringLiteral("SELECT * FROM HistSpir ORDER BY HistID"));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 3021 in StartBatch: No current record."), ui::vbExclamation, ui::vbOK);
    {
        // The deletion is committed while the export waits for the lock, so what the export read
        // earlier about SPIR 7 no longer holds once it may write.
        CommitWhileWaited anotherProgram(db->path(), SpirDeletion(7));
        EXPECT_FALSE(exportTo(path));
        EXPECT_TRUE(anotherProgram.committed());
    }
    dialogs.verify();
    EXPECT_FALSE(QFileInfo::exists(path));
    // The filter ".asc" covers the target and its work file at once.
    EXPECT_EQ(QDir(session.folder()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".asc")),
              QStringList());
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT * FROM HistSpir ORDER BY HistID")), history);
    // Level 0 means that the failed export closed its own transaction; an open one would catch the
    // writes that follow.
    EXPECT_EQ(db->transactionLevel(), 0);
}

TEST_F(SupplierExportTest, LeftoversOfAKilledExportGoWithTheNext)
{
    const QString leftover = filePath(QStringLiteral(".SPO123.asc.part"));
    {
        QFile file(leftover);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0001;half");
    }
    // A killed export can leave its half file read-only. The next one has to get rid of it even
    // so, and none of its text may end up in the new file.
    QFile::setPermissions(leftover, QFile::ReadOwner);
    ASSERT_TRUE(exportTo(path));
    EXPECT_EQ(contents(path), golden(QStringLiteral("supplier_spir.asc")));
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

// Another member puts a link at the export's work name to a file of the user's own: the export is refused
// with a text that names the link, the user's file is unchanged, and nothing is exported or recorded.
TEST_F(SupplierExportTest, ALinkAtTheExportsWorkNameIsRefusedAndNotWrittenThrough)
{
    const QString own = filePath(QStringLiteral("own.txt"));
    WriteOwn(own);
    const QString link = filePath(QStringLiteral(".SPO123.asc.part"));
    // On Unix QFile::link makes a symbolic link, so opening the work name for writing would change
    // own.txt.
    ASSERT_TRUE(QFile::link(own, link));
    const QStringList history = Rows(*db, QStringLiteral("SELECT * FROM HistSpir ORDER BY HistID"));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 75 in StartBatch: '%1' is a symbolic link, which the program does not "
                                        "use in its place: another user may have put it there. Remove it or move it "
                                        "elsewhere, and try again.")
                             .arg(link),
                         ui::vbExclamation, ui::vbOK);
    EXPECT_FALSE(exportTo(path));
    dialogs.verify();
    EXPECT_EQ(FileBytes(own), "mine");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT * FROM HistSpir ORDER BY HistID")), history);
}

TEST_F(SupplierExportTest, SpirIdsBeyondSixteenBitsExport)
{
    // 40000 is above 32767, the largest signed 16-bit number. Each table that refers to the SPIR
    // has to follow. The last statement has a WHERE because SpareSuppl also holds records with
    // SupplSpirID 0, which belong to no SPIR.
    for (const char* sql :
         {"UPDATE SPIR SET SPIRID = 40000", "UPDATE HistSpir SET SPIRID = 40000", "UPDATE SPIREQUIP SET SPIRID = 40000",
          "UPDATE SpirSpare SET SPIRID = 40000", "UPDATE SpareSuppl SET SupplSpirID = 40000 WHERE SupplSpirID = 7"})
        db->execute(QString::fromUtf8(sql));
    SetExportSpirID(40000);
    ASSERT_TRUE(exportTo(path));
    EXPECT_TRUE(contents(path).contains(";2.00;40000;2;Acme Pumps;"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT OldRevision FROM HistSpir WHERE SPIRID = 40000")).toString(),
              QStringLiteral("1.00"));
}

TEST_F(SupplierExportTest, PriceAdjustmentIsReadInTheUsersNumberFormat)
{
    ScopedLocale locale({QStringLiteral(","), QStringLiteral("."), QStringLiteral("d-M-yyyy"),
                         QStringLiteral("H:mm:ss"), QStringLiteral("€")});
    // In this locale "2,5" is two and a half: 9200 * 1.025 = 9430. Read with a point as the
    // decimal sign, the text would not give 2.5.
    input.priceAdjustment = QStringLiteral("2,5");
    ASSERT_TRUE(exportTo(path));
    // 9200 thousandths raised by 2.5 %.
    EXPECT_TRUE(contents(path).contains(";EA;9430;PC-1;"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Price_adjustment FROM HistSpir")).toDouble(), 2.5);
}

} // namespace
} // namespace quorvel::test
