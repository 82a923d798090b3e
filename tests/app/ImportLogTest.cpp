/*
 * Pins down the text log an import leaves beside its file: its exact bytes, its first and closing
 * lines, the note of the last log, and the errors raised when it can't be created. The fixture
 * fixes clock and locale, so that the time stamps can be compared as plain text. A log is opened
 * by its constructor, filled line by line, and read back through contents() once it is closed or
 * destroyed.
 */
#include "app/ImportLog.h"
#include "platform/runtime/Error.h"
#include "support/ErrorNumber.h"
#include "support/Planted.h"
#include "support/ScopedClock.h"
#include "support/ScopedLocale.h"
#include "support/TempFolder.h"

#include <QFile>

using namespace quorvel;
using quorvel::test::errorNumberOf;

namespace {

class ImportLogTest : public test::TempFolderTest {
protected:
    // The log takes its time of day from this locale, so 14:05:09 reads 2:05:09 PM. Its date
    // doesn't follow M/d/yyyy but reads 2024/03/02.
    test::ScopedLocale locale{{QStringLiteral("."), QStringLiteral(","), QStringLiteral("M/d/yyyy"),
                               QStringLiteral("h:mm:ss tt"), QStringLiteral("$")}};
    test::ScopedClock clock{QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9))};
    QString importFile = temp.filePath(QStringLiteral("S4711_20240131093015.asc"));

    // A file that can't be opened gives a text that no log holds, so a missing log can't pass for
    // an empty one.
    QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

} // namespace

TEST_F(ImportLogTest, SupplierImportLogIsWrittenByteForByte)
{
    {
        ImportLog log(importFile, ImportKind::SupplierSpir);
        EXPECT_EQ(log.path(), importFile + QStringLiteral(".log"));
        log.print(QStringLiteral("Projectname: North Sea Riser"));
        // A description that reaches the second zone pushes the order to the third.
        log.file()
            .text(QStringLiteral("Spir Description: Pumps"))
            .zone()
            .text(QStringLiteral("Eqpt.Purch.Order: PO-1"))
            .endLine();
        log.file().text(QStringLiteral("Supplier Acme FocalPoint: ")).value(QVariant()).endLine();
        // The old value is written by its type: the number 3 brings a blank on each side, so three
        // blanks stand around it where Null below has two. The new value is text and brings none.
        log.changeLine(QStringLiteral("Number of Units"), 3, QStringLiteral("4"));
        log.changeLine(QStringLiteral("Remarks"), QVariant(), QString::fromUtf8("caf\u00e9"));
        log.file().number(12).text(QStringLiteral(": Seal")).endLine();
        log.writeClosingLine();
        log.close();
    }
    // Zones are 14 columns wide. The description's 23 characters end in the second zone, so five
    // blanks lead up to the third, which starts after column 28. The last letter of the remark is
    // the single byte e9, so the log isn't UTF-8.
    const QByteArray expected = "Import Spir,  2024/03/02,  2:05:09 PM\r\n"
                                "Projectname: North Sea Riser\r\n"
                                "Spir Description: Pumps     Eqpt.Purch.Order: PO-1\r\n"
                                "Supplier Acme FocalPoint: Null\r\n"
                                "Number of Units   3   -->  4\r\n"
                                "Remarks  Null  -->  caf\xe9\r\n"
                                " 12 : Seal\r\n"
                                "End of file  2024/03/02,  2:05:09 PM\r\n";
    EXPECT_EQ(contents(importFile + QStringLiteral(".log")), expected);
}

TEST_F(ImportLogTest, FirstAndClosingLineOfEachImporter)
{
    struct Case {
        ImportKind kind;
        const char* first;
        const char* closing; // "" for none
        bool records;
    };
    // Three kinds close with an end-of-file line, three with their own name, and four with
    // nothing. Whether a log is recorded doesn't follow from that: SerialTag has no closing line
    // yet is recorded, MaterialGroups has one and isn't.
    const Case cases[] = {
        {ImportKind::SupplierSpir, "Import Spir,", "End of file  2024/03/02,  2:05:09 PM", true},
        {ImportKind::AdvisorSpir, "Import Advisor Spir,", "End of file  2024/03/02,  2:05:09 PM", true},
        {ImportKind::SpareParts, "Import Spare Parts,", "End of Log-File  2:05:09 PM", true},
        {ImportKind::SpirList, "Import Equipment,", "", false},
        {ImportKind::FunctionalLocation, "Import Functional Location,", "", false},
        {ImportKind::MaterialGroups, "Import Material Groups,",
         "Import Material Groups imported corrrectly,  2024/03/02,  2:05:09 PM", false},
        {ImportKind::SerialTag, "Import Serial- & Tagnumbers,", "", true},
        {ImportKind::SparePartInformation, "Import Spare Part Information,", "", false},
        {ImportKind::AbbreviatedNames, "Import Abreviated Name,",
         "Import Abbreviated Name imported corrrectly,  2024/03/02,  2:05:09 PM", false},
        {ImportKind::ObjectTypes, "Import Object Type,",
         "Import Object Type imported corrrectly,  2024/03/02,  2:05:09 PM", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        {
            // The previous kind's log still lies at this path, so comparing the whole contents
            // also shows that the constructor starts afresh. The closing call is made for every
            // kind and must write nothing where there is no closing line.
            ImportLog log(importFile, c.kind);
            log.writeClosingLine();
        }
        QByteArray expected = QByteArray(c.first) + "  2024/03/02,  2:05:09 PM\r\n";
        if (*c.closing)
            expected += QByteArray(c.closing) + "\r\n";
        EXPECT_EQ(contents(ImportLog::pathFor(importFile)), expected);
        EXPECT_EQ(RecordsLastImportLog(c.kind), c.records);
    }
}

TEST_F(ImportLogTest, ASecondRunReplacesTheLogAndTheLastLogIsRecorded)
{
    EXPECT_EQ(LastImportLog(), QString());
    {
        ImportLog first(importFile, ImportKind::SupplierSpir);
        first.print(QStringLiteral("Projectname: first run"));
    }
    // The later clock overrides the fixture's, so 9:00:00 AM in the log can only come from the
    // second run.
    test::ScopedClock later(QDateTime(QDate(2024, 3, 2), QTime(9, 0, 0)));
    ImportLog second(importFile, ImportKind::SupplierSpir);
    RecordLastImportLog(second.path());
    // The log is read while its object still exists, so it has to be closed first; path() stays
    // usable after that.
    second.close();
    EXPECT_EQ(contents(second.path()), QByteArray("Import Spir,  2024/03/02,  9:00:00 AM\r\n"));
    EXPECT_EQ(LastImportLog(), second.path());
}

TEST_F(ImportLogTest, ALogThatCannotBeCreatedRaisesTheRunTimeError)
{
    // The folder is missing here, which gives 76, path not found. The second half has a file that
    // exists but can't be written, which gives 75, path/file access error.
    EXPECT_EQ(errorNumberOf([&] { ImportLog(temp.filePath(QStringLiteral("no/such.asc")), ImportKind::SpareParts); }),
              76);
    const QString locked = ImportLog::pathFor(importFile);
    // The unnamed QFile closes at the end of this statement and leaves an empty file, which the
    // next line makes read-only.
    QFile(locked).open(QIODevice::WriteOnly);
    QFile::setPermissions(locked, QFile::ReadOwner);
    EXPECT_EQ(errorNumberOf([&] { ImportLog(importFile, ImportKind::SpareParts); }), 75);
}

// The log lies beside the imported file, in a folder that others may share: what another member put at
// its name is refused, named, and never written through.
TEST_F(ImportLogTest, WhatLiesAtTheLogsNameIsRefusedAndNeverWrittenThrough)
{
    const QString own = temp.filePath(QStringLiteral("own.txt"));
    const QString at = ImportLog::pathFor(importFile);
    for (const test::Planted planted : test::kEveryPlanted) {
        SCOPED_TRACE(test::PlantedIs(planted).toStdString());
        // Written anew in each round, so that damage done in one round can't show up in the next.
        test::WriteOwn(own);
        test::Plant(planted, at, own);
        // Stays empty if the log is accepted, so a missing error fails the comparison just as a
        // wrong text does.
        QString said;
        try {
            ImportLog log(importFile, ImportKind::SpareParts);
        } catch (const runtime::Error& e) {
            said = QString::number(e.number()) + QStringLiteral(": ") + e.description();
        }
        EXPECT_EQ(said.toStdString(),
                  QStringLiteral("75: '%1' is %2, which the program does not use in its place: another user may have "
                                 "put it there. Remove it or move it elsewhere, and try again.")
                      .arg(at, test::PlantedIs(planted))
                      .toStdString());
        EXPECT_EQ(contents(own), QByteArray("mine"));
        test::Unplant(at);
    }
}
