#include "OldDatabase.h"

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Schema.h"
#include "platform/db/Values.h"
#include "platform/sys/FileStamp.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/TextBox.h"
#include "support/FullDisk.h"
#include "support/LegacyJetFile.h"
#include "support/OtherProgram.h"
#include "support/SafeWriteSeam.h"
#include "support/Queries.h"
#include "support/ScopedClock.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"
#include "support/TestSession.h"
#include "upgrade/Conversion.h"
#include "upgrade/LegacySource.h"
#include "upgrade/frmConversion.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace quorvel::test {
namespace {

QString nwind()
{
    return QStringLiteral(QUORVEL_TEST_DATA "/legacy/nwind.mdb");
}

QStringList LogLines(const QString& path)
{
    return sys::fromWindows1252(FileBytes(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

class ConversionTest : public ::testing::Test {
protected:
    void TearDown() override { ResetSession(); }

    // A database of the program's tables at version 3, with rows that show what the copy keeps.
    QString oldDatabase()
    {
        const QString path = installation.filePath("old.mdb");
        CreateOldDatabase(path, 3);
        auto old = db::Database::open(path);
        for (int id : {1, 2, 5})
            old->execute("INSERT INTO COMPANY (COMPANYID, Name) VALUES (?, ?)", {id, QStringLiteral("Company %1").arg(id)});
        old->execute("INSERT INTO HistSpir (HistID, SPIRID, dDate, Hist_Currency, Hist_ExchangeRate) "
                     "VALUES (7, 1, '2001-02-03 10:11:12', 'USD', 1.2345)");
        old->execute("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplPrice, Currency, SupplDate, CheckField) "
                     "VALUES (3, 9, 1234.5678, 'USD', '1999-12-31', -1), (4, 9, 0.01, 'USD', NULL, 0)");
        // Two rows that the template's key on the code refuses together.
        old->execute("DROP TABLE StockProposFrm");
        old->execute("CREATE TABLE StockProposFrm (SPIRID INTEGER, ProposalNumber VARCHAR(255))");
        old->execute("INSERT INTO StockProposFrm VALUES (1, 'first'), (1, 'second'), (2, NULL)");
        return path;
    }
    QString freshTarget(const QString& name)
    {
        const QString target = installation.filePath(name);
        QFile::copy(installation.filePath("Quorvel_S.MDB"), target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    TestDatabase installation;
    ScriptedDialogs dialogs;
};

TEST_F(ConversionTest, TheProgramsTablesAreCopiedWithTheirKeysAndValues)
{
    const QString target = freshTarget("New.mdb");
    const int templateSets = Scalar(*db::Database::open(target), "SELECT COUNT(*) FROM SetGridfrmCodeSpParts").toInt();
    ASSERT_GT(templateSets, 0);
    ScopedClock clock(QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9)));
    const QString old = oldDatabase();
    {
        const auto source = DatabaseSource(db::Database::open(old));
        ASSERT_TRUE(ConvertFrom(*source, target));
    }
    auto converted = db::Database::open(target);
    EXPECT_EQ(Rows(*converted, "SELECT COMPANYID, Name FROM COMPANY ORDER BY COMPANYID"),
              QStringList({"1|Company 1", "2|Company 2", "5|Company 5"}));
    EXPECT_EQ(Rows(*converted, "SELECT HistID, dDate, Hist_Currency, Hist_ExchangeRate FROM HistSpir"),
              QStringList({"7|2001-02-03T10:11:12.000|USD|1.2345"}));
    EXPECT_EQ(Rows(*converted, "SELECT SpareSupplID, SupplPrice, SupplDate, CheckField FROM SpareSuppl "
                               "ORDER BY SpareSupplID"),
              QStringList({"3|1234.5678|1999-12-31|-1", "4|0.01|<null>|0"}));
    EXPECT_EQ(Rows(*converted, "SELECT SPIRID, ProposalNumber FROM StockProposFrm ORDER BY 1"),
              QStringList({"1|first", "2|<null>"}));
    // The currencies are the old file's, a table outside the list keeps the template's rows.
    EXPECT_EQ(Rows(*converted, "SELECT ISOCODE FROM Currencie ORDER BY ISOCODE"),
              Rows(*db::Database::open(old), "SELECT ISOCODE FROM Currencie ORDER BY ISOCODE"));
    EXPECT_EQ(Scalar(*converted, "SELECT COUNT(*) FROM SetGridfrmCodeSpParts").toInt(), templateSets);

    const QStringList log = LogLines(installation.filePath("New.log"));
    ASSERT_GE(log.size(), 8);
    EXPECT_EQ(log.mid(1, 4), QStringList({"Original database: " + old, "Target database: " + target,
                                          "Number of tables to convert: 28", "Converting table: TypeIndicator"}));
    EXPECT_TRUE(log.at(0).startsWith("Starting conversion at ")) << log.at(0).toStdString();
    const qsizetype company = log.indexOf("Converting table (with autonumber) : Company");
    ASSERT_GT(company, 0);
    EXPECT_EQ(log.mid(company + 1, 2), QStringList({"Handling Autonumber column: COMPANYID", "3 Records converted. "}));
    const qsizetype parts = log.indexOf("Converting table: StockProposFrm");
    ASSERT_GT(parts, 0);
    EXPECT_EQ(log.mid(parts + 1, 3), QStringList({"Duplicate record in indexerror ",
                                                   "During conversion of table: StockProposFrm",
                                                   "2 Records converted. "}));
    EXPECT_EQ(log.last(), "0 Records converted. ");
}

// A key below the target's next number takes that number, as the engine hands them out; so does a key
// that repeats or is missing. Keys from the next number on are kept.
TEST_F(ConversionTest, AKeptKeyNeverTakesANumberAlreadyGiven)
{
    const struct {
        const char* templateRows;
        const char* oldRows;
        QStringList expected;
    } cases[] = {
        {"(4, 'template')", "(2, 'a'), (3, 'b'), (9, 'c')", {"4|template", "5|a", "6|b", "9|c"}},
        {"(4, 'template')", "(7, 'a'), (5, 'b')", {"4|template", "5|b", "7|a"}},
        {nullptr, "(3, 'a'), (3, 'b'), (NULL, 'c'), (7, 'd'), (5, 'e')", {"1|c", "3|a", "4|b", "5|e", "7|d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldRows);
        const QString target = freshTarget("New.mdb");
        if (c.templateRows)
            db::Database::open(target)->execute(QStringLiteral("INSERT INTO Person (PersonsID, PersonsName) VALUES ") +
                                                c.templateRows);
        const QString old = oldDatabase();
        {
            // Without its key, as a legacy file's table may come.
            auto database = db::Database::open(old);
            database->execute("DROP TABLE Person");
            database->execute("CREATE TABLE Person (PersonsID INTEGER, PersonsName VARCHAR(20))");
            database->execute(QStringLiteral("INSERT INTO Person VALUES ") + c.oldRows);
        }
        {
            const auto source = DatabaseSource(db::Database::open(old));
            ASSERT_TRUE(ConvertFrom(*source, target));
        }
        EXPECT_EQ(Rows(*db::Database::open(target), "SELECT PersonsID, PersonsName FROM Person ORDER BY PersonsID"),
                  c.expected);
        QFile::remove(target);
        QFile::remove(old);
    }
}

// A table that cannot be copied, or a value that the template refuses, stops the conversion whether
// the table goes in one statement or row by row; nothing of the tables before it stays.
TEST_F(ConversionTest, AFailingTableStopsTheConversion)
{
    const QString tooSmall = "Error 3163 : " + db::errorText(3163);
    const QString longText = QString(300, 'x');
    const struct {
        const char* table;
        QStringList statements;
        QString error;
    } cases[] = {
        {"Classif",
         {"ALTER TABLE Classif ADD COLUMN Bogus TEXT"},
         "Error 3265 : The field 'Bogus' of the table 'Classif' is not in the template database."},
        {"Currencie", {"UPDATE Currencie SET DESCRIPTION = '" + longText + "'"}, tooSmall},
        // Rows that repeat a key go one by one.
        {"StockProposFrm", {"INSERT INTO StockProposFrm VALUES (3, '" + longText + "')"}, tooSmall},
        // Keys that are renumbered go one by one.
        {"Person",
         {"DROP TABLE Person", "CREATE TABLE Person (PersonsID INTEGER, PersonsName TEXT)",
          "INSERT INTO Person VALUES (1, 'a'), (1, 'b'), (2, '" + longText + "')"},
         tooSmall + "\r\nDuring conversion of table: Person"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString target = freshTarget("New.mdb");
        const QString old = oldDatabase();
        {
            auto database = db::Database::open(old);
            database->execute("INSERT INTO TypeIndicator ([INDEX], DESCRIPTION) VALUES ('Z9', 'old')");
            // Without the width checks of the template's columns, as a legacy file's table may come.
            database->execute("PRAGMA writable_schema = ON");
            database->execute("UPDATE sqlite_master SET sql = replace(sql, 'CHECK (', 'CHECK (1 OR ') WHERE type = 'table'");
            database->execute("PRAGMA writable_schema = OFF");
        }
        {
            auto database = db::Database::open(old);
            for (const QString& sql : c.statements)
                database->execute(sql);
        }
        dialogs.expectMsgBox(c.error, ui::vbCritical, ui::vbOK);
        {
            const auto source = DatabaseSource(db::Database::open(old));
            EXPECT_FALSE(ConvertFrom(*source, target));
        }
        dialogs.verify();
        const QStringList log = LogLines(installation.filePath("New.log"));
        EXPECT_EQ(log.mid(log.size() - 2), QStringList({c.error.section("\r\n", 0, 0),
                                                        "During conversion of table: " + QString(c.table)}));
        EXPECT_EQ(Rows(*db::Database::open(target), "SELECT DESCRIPTION FROM TypeIndicator WHERE [INDEX] = 'Z9'"),
                  QStringList());
        QFile::remove(target);
        QFile::remove(old);
    }
}

TEST_F(ConversionTest, TheConvertedFileTakesTheOldOnesPlace)
{
    const QString path = installation.filePath("Spir.mdb");
    const QString old = oldDatabase();
    QFile::copy(old, path);
    const QByteArray oldBytes = FileBytes(path);
    // What an earlier conversion left is replaced.
    for (const QString& name : {ConversionWorkFile(path), installation.filePath("Spir.mdb_old")}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    sys::SetAttr(installation.filePath("Spir.mdb_old"), sys::vbReadOnly);
    cdata().dbCurrent = db::Database::open(path);

    const auto source = DatabaseSource(db::Database::open(old));
    EXPECT_EQ(ConvertInPlace(path, [&](const QString& temporary, QString& failure, QByteArray&) {
                  return ConvertFrom(*source, temporary, &failure);
              }),
              2);
    EXPECT_EQ(FileBytes(installation.filePath("Spir.mdb_old")), oldBytes);
    EXPECT_EQ(sys::GetAttr(installation.filePath("Spir.mdb_old")), sys::vbReadOnly);
    EXPECT_FALSE(QFile::exists(ConversionWorkFile(path)));
    EXPECT_TRUE(QFile::exists(installation.filePath("Spir.mdb.log")));
    EXPECT_EQ(Rows(*db::Database::open(path), "SELECT COMPANYID FROM COMPANY"), QStringList({"1", "2", "5"}));
}

TEST_F(ConversionTest, AnAbortedConversionLeavesTheFilesAsTheyWere)
{
    const QString path = installation.filePath("Spir.mdb");
    QFile::copy(oldDatabase(), path);
    const QByteArray oldBytes = FileBytes(path);
    cdata().dbCurrent = db::Database::open(path);

    EXPECT_EQ(ConvertInPlace(path, [](const QString&, QString&, QByteArray&) { return false; }), 0);
    EXPECT_EQ(FileBytes(path), oldBytes);
    EXPECT_FALSE(QFile::exists(ConversionWorkFile(path)));
    EXPECT_FALSE(QFile::exists(installation.filePath("Spir.mdb_old")));

    QFile::remove(installation.filePath("Quorvel_S.MDB"));
    dialogs.expectMsgBox("Error: Target databasefile not found\r\nConversion aborted", ui::vbCritical, ui::vbOK);
    EXPECT_EQ(ConvertInPlace(path, [](const QString&, QString&, QByteArray&) { return true; }), 0);
    EXPECT_EQ(FileBytes(path), oldBytes);
    EXPECT_TRUE(cdata().dbCurrent->isOpen());
}

// A disk too full for the copy of the template: the user is told that the disk is full, and the
// files are as they were.
TEST_F(ConversionTest, AFullDiskIsToldAsSuch)
{
    const QString path = installation.filePath("Spir.mdb");
    QFile::copy(oldDatabase(), path);
    const QByteArray oldBytes = FileBytes(path);
    cdata().dbCurrent = db::Database::open(path);
    const QStringList files = QDir(installation.folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_GT(QFileInfo(installation.filePath("Quorvel_S.MDB")).size(), 16 * 1024);

    dialogs.expectMsgBox("Error 61 : Disk full\r\nConversion aborted", ui::vbCritical, ui::vbOK);
    {
        FullDisk full(16 * 1024);
        EXPECT_EQ(ConvertInPlace(path, [](const QString&, QString&, QByteArray&) { return true; }), 0);
    }
    dialogs.verify();
    EXPECT_EQ(FileBytes(path), oldBytes);
    EXPECT_EQ(QDir(installation.folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    EXPECT_TRUE(cdata().dbCurrent->isOpen());
}

// The project's Jet 3 file: its tables are read generically, and its conversion is refused at the
// first of the program's tables that it lacks.
TEST_F(ConversionTest, ALegacyFileIsReadAndRefusedWithoutTheProgramsTables)
{
    const auto jet = JetFileSource(nwind());
    EXPECT_TRUE(jet->hasTable("shippers"));
    EXPECT_EQ(jet->columns("Shippers"), QStringList({"ShipperID", "CompanyName", "Phone"}));
    QStringList rows;
    jet->forEachRow("Shippers", {"ShipperID"}, [&](const QVariantList& row) {
        rows.append(row.at(0).toString() + "|" + row.at(1).toString());
    });
    EXPECT_EQ(rows, QStringList({"1|Speedy Express", "2|United Package", "3|Federal Shipping"}));

    const QString path = installation.filePath("nwind.mdb");
    QFile::copy(nwind(), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    cdata().dbCurrent = db::Database::open(path);
    const QString question =
        "Do you want to convert the current Access 97 database to an Access 2000 database ?\r\n"
        "IF choosing YES, then make sure the template Access 2000 database (" +
        installation.filePath("Quorvel_S.MDB") + ") resides \r\nin the same directory as the database you are opening now";
    dialogs.expectMsgBox(question, ui::vbYesNo | ui::vbQuestion, ui::vbNo);
    dialogs.expectMsgBox("This version of Quorvel is not compatible with databases used with Quorvel v2.x\r\n"
                         "Please convert the database as described in the manual\r\n"
                         "or select a correct database using the File|Select Database menu option",
                         ui::vbCritical, ui::vbOK);
    EXPECT_EQ(CheckAccess97Conversion(), 3);

    dialogs.expectMsgBox(question, ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    dialogs.expectMsgBox("Error 3078 : " + db::errorText(3078, "TypeIndicator"), ui::vbCritical, ui::vbOK);
    EXPECT_EQ(CheckAccess97Conversion(), 0);
    dialogs.verify();
    EXPECT_EQ(FileBytes(path), FileBytes(nwind()));
    EXPECT_FALSE(QFile::exists(path + "_old"));
    EXPECT_FALSE(QFile::exists(ConversionWorkFile(path)));
    EXPECT_TRUE(cdata().dbCurrent->isLegacy());
}

// The program's old tables kept in a legacy Jet file, with long notes (an advisor's of 16,383, 16,384
// and 40,560 characters, more than the library that reads such files hands out whole) and rows longer
// than 256 bytes: the conversion through the file gives every row and value that the conversion of the
// same tables from a database of their own gives.
TEST_F(ConversionTest, ALegacyFileIsConvertedWholeWithItsLongNotes)
{
    const QString old = oldDatabase();
    QStringList notes;
    for (const int length : {16383, 16384, 40560}) {
        QString note;
        for (int line = 1; note.size() < length; ++line)
            note += QStringLiteral("Zeile %1: Ersatzteile für Pumpe, Größe 12,5 € \r\n").arg(line);
        notes.append(note.left(length));
    }
    {
        auto db = db::Database::open(old);
        db->execute("INSERT INTO Secure_Advisor (Field1, Field2, Field3, Field4, Field8) VALUES (?, ?, ?, '', ?)",
                    {notes.at(0), notes.at(1), notes.at(2), QVariant()});
        db->execute("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, URLTechSpec, "
                    "URLManufDraw, URLTechManual, CheckField) VALUES (3, 4, 5, 'D-1', ?, ?, ?, -1)",
                    {QString(255, u'a'), QStringLiteral("http://example.com/").leftJustified(255, u'b'), QString()});
    }
    const QString jet = installation.filePath("legacy.mdb");
    WriteJetFile(old, jet);
    const QString fromJet = freshTarget("FromJet.mdb");
    const QString fromDatabase = freshTarget("FromDatabase.mdb");
    ASSERT_TRUE(ConvertFrom(*JetFileSource(jet), fromJet));
    ASSERT_TRUE(ConvertFrom(*DatabaseSource(db::Database::open(old)), fromDatabase));

    auto converted = db::Database::open(fromJet);
    EXPECT_EQ(Rows(*converted, "SELECT length(Field1), length(Field2), length(Field3), Field4, Field8 "
                               "FROM Secure_Advisor")
                  .join('\n')
                  .toStdString(),
              "16383|16384|40560||<null>");
    EXPECT_TRUE(Scalar(*converted, "SELECT Field3 FROM Secure_Advisor").toString() == notes.at(2));
    auto expected = db::Database::open(fromDatabase);
    for (const QString& table : db::tableNames(*expected)) {
        const QString sql = "SELECT * FROM " + db::quotedName(table) + " ORDER BY rowid";
        EXPECT_TRUE(Rows(*converted, sql) == Rows(*expected, sql)) << table.toStdString();
    }
}

// The session's legacy file is converted from what its open read, as a conversion that reads the file
// converts it; once the file has been written since the open, from the file as it is then.
TEST_F(ConversionTest, TheSessionsLegacyFileIsConvertedFromWhatItsOpenRead)
{
    const QString old = oldDatabase();
    const QString jet = installation.filePath("legacy.mdb");
    WriteJetFile(old, jet);
    cdata().dbCurrent = db::Database::open(jet);
    const QString fromSession = freshTarget("FromSession.mdb");
    const QString fromFile = freshTarget("FromFile.mdb");
    ASSERT_TRUE(ConvertDatabase(fromSession));
    ASSERT_TRUE(ConvertFrom(*JetFileSource(jet), fromFile));
    for (const QString& table : db::tableNames(*db::Database::open(fromFile))) {
        const QString sql = "SELECT * FROM " + db::quotedName(table) + " ORDER BY rowid";
        EXPECT_TRUE(Rows(*db::Database::open(fromSession), sql) == Rows(*db::Database::open(fromFile), sql))
            << table.toStdString();
    }

    db::Database::open(old)->execute("UPDATE COMPANY SET Name = 'Written since' WHERE COMPANYID = 2");
    const QDateTime read = QFileInfo(jet).lastModified();
    WriteJetFile(old, jet);
    QFile written(jet);
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    ASSERT_TRUE(written.setFileTime(read.addSecs(1), QFileDevice::FileModificationTime));
    written.close();
    const QString afterWrite = freshTarget("AfterWrite.mdb");
    ASSERT_TRUE(ConvertDatabase(afterWrite));
    EXPECT_EQ(Rows(*db::Database::open(afterWrite), "SELECT Name FROM COMPANY ORDER BY COMPANYID"),
              QStringList({"Company 1", "Written since", "Company 5"}));
}

// A legacy file written in place after the open, with other rows of the same size and its modification
// time set back to what it was: the open's reading no longer stands for it, and the conversion converts
// the file as it is. Once the open comes after the step of the file's times, its reading stands for the
// file until that write; just after a write (within the step) it never does.
TEST_F(ConversionTest, ALegacyFileRewrittenInPlaceWithItsTimeSetBackIsReadAgain)
{
    const QString old = oldDatabase();
    const QString jet = installation.filePath("legacy.mdb");
    const QString rewritten = installation.filePath("rewritten.mdb");
    for (const bool afterTheStep : {true, false}) {
        db::Database::open(old)->execute("UPDATE COMPANY SET Name = 'Changed 2' WHERE COMPANYID = 2");
        WriteJetFile(old, rewritten);
        const QByteArray bytes = FileBytes(rewritten);
        db::Database::open(old)->execute("UPDATE COMPANY SET Name = 'Company 2' WHERE COMPANYID = 2");
        WriteJetFile(old, jet);
        if (afterTheStep) {
            for (const auto read = sys::FileStamp::at(jet); sys::FileClockNow() <= read->doubtfulUntil();)
                QThread::msleep(1);
            cdata().dbCurrent = db::Database::open(jet);
            EXPECT_TRUE(cdata().dbCurrent->legacyFileUnchanged());
        } else {
            cdata().dbCurrent = db::Database::open(jet);
        }

        struct stat read;
        ASSERT_EQ(::stat(QFile::encodeName(jet).constData(), &read), 0);
        ASSERT_EQ(qint64(bytes.size()), qint64(read.st_size));
        QFile file(jet);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        const struct timespec times[2] = {read.st_atim, read.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(jet).constData(), times, 0), 0);

        EXPECT_FALSE(cdata().dbCurrent->legacyFileUnchanged());
        const QString target = freshTarget(afterTheStep ? "AfterTheStep.mdb" : "WithinTheStep.mdb");
        ASSERT_TRUE(ConvertDatabase(target));
        EXPECT_EQ(Rows(*db::Database::open(target), "SELECT Name FROM COMPANY ORDER BY COMPANYID"),
                  QStringList({"Company 1", "Changed 2", "Company 5"}))
            << afterTheStep;
        ResetSession();
    }
}

// A legacy file of the program's tables, "Company 2" in one row, open in the session; `written` gets the
// bytes of the same file where that row says "Written 2", which are of the same size. `vouched`: opened
// once the step of its times is over, so that the conversion takes what the open read.
QString OpenLegacyFile(const QString& old, const QString& folder, QByteArray& written, bool vouched = false)
{
    const QString jet = folder + "/Spir.mdb";
    db::Database::open(old)->execute("UPDATE COMPANY SET Name = 'Written 2' WHERE COMPANYID = 2");
    WriteJetFile(old, jet);
    written = FileBytes(jet);
    db::Database::open(old)->execute("UPDATE COMPANY SET Name = 'Company 2' WHERE COMPANYID = 2");
    WriteJetFile(old, jet);
    EXPECT_EQ(FileBytes(jet).size(), written.size());
    for (const auto read = sys::FileStamp::at(jet); vouched && sys::FileClockNow() <= read->doubtfulUntil();)
        QThread::msleep(1);
    cdata().dbCurrent = db::Database::open(jet);
    EXPECT_EQ(cdata().dbCurrent->legacyFileUnchanged(), vouched);
    return jet;
}

// Another program's ways of writing the old file: in place, its time set back or not; or another file
// renamed in at its name.
enum class Write { InPlace, InPlaceTimeSetBack, RenamedIn };

void WriteOldFile(const QString& path, const QByteArray& bytes, Write way)
{
    if (way == Write::RenamedIn) {
        const QString other = path + ".other";
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
        return;
    }
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0), bytes.size());
    if (way == Write::InPlaceTimeSetBack) {
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::futimens(fd, times), 0);
    }
    ::close(fd);
}

// Another program writes the old file after the conversion read it, while the rows go into the converted
// file: the conversion is refused, and the file at the database's name is the one written, open again.
// The rows come from what the open read, or from the file read again by the conversion.
TEST_F(ConversionTest, AnOldFileWrittenWhileItIsConvertedIsRefused)
{
    const QString old = oldDatabase();
    for (const bool vouched : {false, true})
        for (const Write way : {Write::InPlace, Write::InPlaceTimeSetBack, Write::RenamedIn}) {
            SCOPED_TRACE(QStringLiteral("way %1, %2")
                             .arg(int(way))
                             .arg(vouched ? "open's reading" : "read again")
                             .toStdString());
            QByteArray written;
            const QString jet = OpenLegacyFile(old, installation.folder(), written, vouched);
            dialogs.expectMsgBox("Error 3045 : " + db::errorText(db::err::CannotUseFile, jet) +
                                     " It was written while it was converted: another program is writing it. "
                                     "Nothing was converted; try again once that program is done with it.\r\n"
                                     "Conversion aborted",
                                 ui::vbCritical, ui::vbOK);
            EXPECT_EQ(ConvertInPlace(jet,
                                     [&](const QString& temporary, QString& failure, QByteArray& read) {
                                         const bool converted = ConvertDatabase(temporary, &failure, &read);
                                         WriteOldFile(jet, written, way);
                                         return converted;
                                     }),
                      0);
            dialogs.verify();
            EXPECT_EQ(FileBytes(jet), written);
            EXPECT_FALSE(QFile::exists(jet + "_old"));
            EXPECT_FALSE(QFile::exists(ConversionWorkFile(jet)));
            ASSERT_TRUE(cdata().dbCurrent && cdata().dbCurrent->isLegacy());
            EXPECT_EQ(Rows(*cdata().dbCurrent, "SELECT Name FROM COMPANY WHERE COMPANYID = 2"),
                      QStringList{"Written 2"});
            ResetSession();
        }
}

// Another program writes the old file once it is set aside, before the converted file takes its name:
// the write is in the old file kept beside the converted one, which the conversion's message names.
TEST_F(ConversionTest, AWriteOnceTheOldFileIsAsideStaysInIt)
{
    const QString old = oldDatabase();
    QByteArray written;
    const QString jet = OpenLegacyFile(old, installation.folder(), written);
    const QByteArray read = FileBytes(jet);
    dialogs.expectMsgBox("Do you want to convert the current Access 97 database to an Access 2000 database ?\r\n"
                         "IF choosing YES, then make sure the template Access 2000 database (" +
                             installation.filePath("Quorvel_S.MDB") +
                             ") resides \r\nin the same directory as the database you are opening now",
                         ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    dialogs.expectMsgBox("The database has been converted. The old database is kept as " + jet +
                             "_old: whatever another program still writes to the old database goes there, not into "
                             "the converted one.",
                         ui::vbInformation, ui::vbOK);
    {
        const sys::testing::SafeWriteMoments moments([&](const char* moment) {
            if (QByteArray(moment) == "kept aside" && QFileInfo(jet + "_old").isFile())
                WriteOldFile(jet, written, Write::InPlaceTimeSetBack);
        });
        EXPECT_EQ(CheckAccess97Conversion(), 2);
    }
    dialogs.verify();
    EXPECT_EQ(FileBytes(jet + "_old"), written);
    EXPECT_NE(FileBytes(jet + "_old"), read);
    EXPECT_EQ(sys::GetAttr(jet + "_old"), sys::vbReadOnly);
    EXPECT_EQ(Rows(*db::Database::open(jet), "SELECT Name FROM COMPANY ORDER BY COMPANYID"),
              QStringList({"Company 1", "Company 2", "Company 5"}));
}

const char* const kWriteOld = "QUORVEL_TEST_WRITE_OLD";
const char* const kWriteGo = "QUORVEL_TEST_WRITE_GO";

// Another program waits until the old file is set aside (and for the go file), then writes new bytes
// over the database's file, as it finds it under its name.
TEST(AnotherProgram, WritesTheOldFileOnceItIsAside)
{
    const QString path = qEnvironmentVariable(kWriteOld);
    if (path.isEmpty())
        GTEST_SKIP() << "run by the tests of two programs";
    ASSERT_TRUE(WaitForFile(path + "_old"));
    ASSERT_TRUE(WaitForFile(qEnvironmentVariable(kWriteGo)));
    WriteOldFile(path, FileBytes(path + ".written"), Write::InPlace);
    Say("written");
}

// The same with another program, which writes when it sees the old file aside.
TEST_F(ConversionTest, AnotherProgramsWriteOnceTheOldFileIsAsideStaysInIt)
{
    const QString old = oldDatabase();
    QByteArray written;
    const QString jet = OpenLegacyFile(old, installation.folder(), written);
    QFile bytes(jet + ".written");
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    bytes.write(written);
    bytes.close();
    const QString go = installation.filePath("go");
    OtherProgram other("AnotherProgram.WritesTheOldFileOnceItIsAside", Variables({{kWriteOld, jet}, {kWriteGo, go}}));
    bool wrote = false;
    {
        const sys::testing::SafeWriteMoments moments([&](const char* moment) {
            if (QByteArray(moment) != "kept aside" || !QFileInfo(jet + "_old").isFile())
                return;
            QFile(go).open(QIODevice::WriteOnly);
            wrote = other.waitForLine("written");
        });
        EXPECT_EQ(ConvertInPlace(jet,
                                 [](const QString& temporary, QString& failure, QByteArray& read) {
                                     return ConvertDatabase(temporary, &failure, &read);
                                 }),
                  2);
    }
    other.finish();
    EXPECT_TRUE(wrote);
    EXPECT_EQ(FileBytes(jet + "_old"), written);
    EXPECT_EQ(Rows(*db::Database::open(jet), "SELECT Name FROM COMPANY WHERE COMPANYID = 2"), QStringList{"Company 2"});
}

// The window converts the open database into a database picked in any folder, its log beside it.
TEST_F(ConversionTest, TheWindowConvertsIntoThePickedDatabase)
{
    const QString old = oldDatabase();
    cdata().dbCurrent = db::Database::open(old);
    cdata().strDbName = old;
    QDir(installation.folder()).mkdir("converted");
    QFile::copy(installation.filePath("Quorvel_S.MDB"), installation.filePath("converted/New.mdb"));
    QFile::setPermissions(installation.filePath("converted/New.mdb"), QFile::ReadOwner | QFile::WriteOwner);

    QPointer<frmConversion> window = new frmConversion;
    window->show();
    const QString folder = installation.folder() + "/";
    EXPECT_EQ(window->dirPath(window->Dir1), folder);
    EXPECT_EQ(window->dirPath(window->Dir2), folder);
    ASSERT_TRUE(window->File1->currentItem());
    EXPECT_EQ(window->File1->currentItem()->text(), "old.mdb");
    EXPECT_FALSE(window->cmdConvert->isEnabled());

    const QStringList oldFiles = [&] {
        QStringList names;
        for (int i = 0; i < window->File1->count(); ++i)
            names << window->File1->item(i)->text();
        return names;
    }();
    window->setDirPath(window->Dir2, folder + "converted/");
    EXPECT_EQ(window->File1->count(), oldFiles.size());
    ASSERT_EQ(window->File2->count(), 1);
    window->File2->setCurrentRow(0);
    window->File2_Click();
    EXPECT_EQ(window->txtFilename2->Text(), folder + "converted/New.mdb");
    EXPECT_TRUE(window->cmdConvert->isEnabled());

    dialogs.expectMsgBox("Database has been successfully converted from old.mdb\r\n to New.mdb", ui::vbInformation, ui::vbOK);
    window->cmdConvert->click();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_TRUE(QFile::exists(installation.filePath("converted/New.log")));
    EXPECT_EQ(Rows(*db::Database::open(installation.filePath("converted/New.mdb")), "SELECT COMPANYID FROM COMPANY"),
              QStringList({"1", "2", "5"}));
}

} // namespace
} // namespace quorvel::test
