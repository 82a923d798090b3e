/*
 * Checks the advisor export of a SPIR by the bytes it writes and by what it leaves alone when it
 * fails. SetUp fills the database through AdvisorFixture and selects SPIR 7 with SetExportSpirID,
 * since the export call takes no id. exportTo passes the member input, which tests change
 * beforehand, and recordOf and field read the result back from path. A failure shows as a false
 * return together with a scripted message box, and several tests then compare the target with what
 * it held before. The last two tests need no database: they call the price and revision functions
 * directly with tables of cases.
 */
#include "AdvisorFixture.h"

#include "exchange/AdvisorExport.h"
#include "exchange/AdvisorRecords.h"
#include "exchange/ExchangeFile.h"
#include "exchange/SupplierExport.h"
#include "platform/runtime/Error.h"
#include "support/Planted.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::test {
namespace {

class AdvisorExportTest : public AdvisorFixture {
protected:
    void SetUp() override
    {
        AdvisorFixture::SetUp();
        // What the dialog stores before it writes.
        db->execute(QStringLiteral("UPDATE SPIR SET LastRevision = '1.10', SubmitDateSuppl = ? WHERE SPIRID = 7"),
                    {QDate::currentDate()});
        // The export takes the SPIR to write from this setting, so a test for another SPIR calls
        // it again, as the one for SPIR 8 does.
        SetExportSpirID(7);
        path = session.filePath(QStringLiteral("PO123.asc"));
    }

    // Runs the export with the input as it stands at that moment. A failed export shows a message
    // box before it returns false, so a test of a failure scripts that box first.
    bool exportTo(const QString& target, bool append = false)
    {
        return ExportAdvisorSpir(*db, target, input, append);
    }

    // The record of the written file that begins with code.
    QString recordOf(const QString& code) const
    {
        // The prefix tells the records apart because a line starts with its four-digit code.
        // Several part lines share code 0030, and then the first one is returned; trimmed drops
        // the \r that splitting at \n leaves.
        for (const QByteArray& line : contents(path).split('\n'))
            if (line.startsWith(code.toLatin1()))
                return QString::fromLatin1(line.trimmed());
        return {};
    }
    // count must be the Count of the record type that code belongs to, or the record is split for
    // the wrong layout. raw gives the field as it is written, so rates and prices are compared as
    // file text such as 920.
    QString field(const QString& code, int count, int field) const
    {
        return ExchangeRecord(recordOf(code), count).raw(field);
    }

    // The semicolon in the reason comes out as @#@#, because a semicolon ends a field in the file,
    // and the é of the company name is dropped together with the space before it.
    AdvisorExportInput input{QStringLiteral("EUR                14-12-2026"), QStringLiteral("5"),
                             QStringLiteral("Advice; round 1"), false, QStringLiteral("OpCo é")};
    QString path;
};

TEST_F(AdvisorExportTest, WritesTheGroupByteForByteInEveryLocale)
{
    // Decimal and thousands separators swap between the two passes, so a number formatted by the
    // user's locale would change the bytes and fail one of them.
    for (const QString& decimal : {QStringLiteral(","), QStringLiteral(".")}) {
        ScopedLocale locale({decimal, decimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(","),
                             QStringLiteral("d-M-yyyy"), QStringLiteral("H:mm:ss"), QStringLiteral("€")});
        ASSERT_TRUE(exportTo(path));
        EXPECT_EQ(contents(path), golden(QStringLiteral("advisor_spir.asc")));
    }
    // Every record splits into the fields the reader expects of it.
    const QList<QByteArray> lines = contents(path).split('\n');
    // The file ends with a line break, so the split yields an empty last piece. The chop removes
    // the \r of the other pieces and takes nothing from that one.
    for (const QByteArray& bytes : lines) {
        const QString line = QString::fromLatin1(bytes).chopped(bytes.isEmpty() ? 0 : 1);
        if (line.isEmpty())
            continue;
        const int count = line.startsWith(advisor::HeaderCode)    ? advisor::HeaderRecord::Count
                          : line.startsWith(advisor::ProjectCode) ? advisor::ProjectRecord::Count
                          : line.startsWith(advisor::SpirCode)    ? int(advisor::SpirRecord::Count)
                                                                  : advisor::LineRecord::Count;
        EXPECT_TRUE(ExchangeRecord(line, count).complete()) << bytes.toStdString();
        // The last field ends with a semicolon too, so the semicolons equal the fields: 4 in
        // 0001;Keldrax Version 7.0.2. Advisor;0007;7002;. A semicolon from the data that was not
        // replaced would raise the number.
        EXPECT_EQ(line.count(QLatin1Char(';')), count) << bytes.toStdString();
    }
    // Ties the export's constants to the reader's version check: title, version and build of the
    // header must be recognised as this format's version code.
    EXPECT_EQ(GetImportFileVersion(advisor::HeaderCode, advisor::FileTitle, advisor::FileVersion, advisor::FileBuild),
              advisor::FileVersionCode);
}

TEST_F(AdvisorExportTest, AppendAddsAGroupAfterAnEmptyLine)
{
    ScopedLocale locale({QStringLiteral("."), QStringLiteral(","), QStringLiteral("d-M-yyyy"),
                         QStringLiteral("H:mm:ss"), QStringLiteral("$")});
    const QByteArray group = golden(QStringLiteral("advisor_spir.asc"));
    // The target does not exist yet, and appending still puts the empty line first, so the new
    // file begins with a bare line break.
    ASSERT_TRUE(exportTo(path, true));
    EXPECT_EQ(contents(path), "\r\n" + group);
    ASSERT_TRUE(exportTo(path, true));
    EXPECT_EQ(contents(path), "\r\n" + group + "\r\n" + group);
    // Without append the two groups are replaced by one, and the leading empty line goes with
    // them.
    ASSERT_TRUE(exportTo(path, false));
    EXPECT_EQ(contents(path), group);
}

TEST_F(AdvisorExportTest, SpirLevelFieldsFollowTheirSources)
{
    // Takes away three sources at once: the supplier company, the switch for the progress-control
    // texts and the submit date.
    db->execute(QStringLiteral("UPDATE SPIR SET EquipmSuppl = NULL, ExportProgressControl = 0, SubmitDateSuppl = NULL "
                               "WHERE SPIRID = 7"));
    ASSERT_TRUE(exportTo(path));
    // The date between Adv. Smith and 70 is now empty, and so are the fields after the 2. J. Doe
    // remains although the SPIR no longer refers to a supplier company, so the contact is not read
    // through that reference.
    EXPECT_EQ(recordOf(QStringLiteral("0020")),
              QStringLiteral("0020;0;J. Doe;SR-1;Pump set;Seal kit@#@# \"A|B\" O'Briencaf crme;Adv. Smith;;70;A-7;1.10;"
                             "2;;;;;;;;;;;;;;;;;;"));

    // "Do not change" writes the SPIR's own currency beside the chosen currency's rate.
    input.keepCurrency = true;
    ASSERT_TRUE(exportTo(path));
    // 920 is 0.92 in thousandths, the rate of the chosen EUR, while the currency beside it is the
    // GBP that the fixture stored in OrgCurrency.
    EXPECT_EQ(field(advisor::ProjectCode, advisor::ProjectRecord::Count, advisor::ProjectRecord::ExchangeRate),
              QStringLiteral("920"));
    EXPECT_EQ(field(advisor::ProjectCode, advisor::ProjectRecord::Count, advisor::ProjectRecord::Currency),
              QStringLiteral("GBP"));

    // A blank currency choice gives rate 0 and an empty currency instead of an error. Assigning
    // the whole struct also sets keepCurrency back to false.
    input = {QStringLiteral("   "), QStringLiteral("0"), QString(), false, QString()};
    ASSERT_TRUE(exportTo(path));
    EXPECT_EQ(recordOf(QStringLiteral("0010")), QStringLiteral("0010;P-7;North@#@# East;Own;;0;;;PO123;"));
}

TEST_F(AdvisorExportTest, ASpirWithoutEquipmentIsItsThreeRecords)
{
    db->execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, LastRevision) VALUES (8, '####', '0.10')"));
    SetExportSpirID(8);
    ASSERT_TRUE(exportTo(path));
    // Columns without a value are written as empty fields and not left out, so the last record
    // keeps its 29 fields: two, eight empty ones, the revision, the item count 0 and 17 empty
    // ones.
    EXPECT_EQ(contents(path), "0001;Keldrax Version 7.0.2. Advisor;0007;7002;\r\n"
                              "0010;;;Own;OpCo;920;EUR;Advice@#@# round 1;;\r\n"
                              "0020;0;" + QByteArray(8, ';') + "0.10;0;" + QByteArray(17, ';') + "\r\n");
}

TEST_F(AdvisorExportTest, PartsKeepTheirOwnCurrencyWhenTheCurrencyIsKept)
{
    input.keepCurrency = true;
    ASSERT_TRUE(exportTo(path));
    const QString line = recordOf(QStringLiteral("0030"));
    const ExchangeRecord first(line, advisor::LineRecord::Count);
    // 10.00 USD raised by the 5 percent of the input is 10.50, written in thousandths. Keeping the
    // currency leaves out the conversion but not the adjustment.
    EXPECT_EQ(first.raw(advisor::LineRecord::Price), QStringLiteral("10500"));
    EXPECT_EQ(first.raw(advisor::LineRecord::Currency), QStringLiteral("USD"));
}

TEST_F(AdvisorExportTest, AnEmptyOriginalManufacturerGivesAnEmptyCode)
{
    // A NULL manufacturer is exported as empty fields, whereas a name without its row in
    // OrigSpareManuf stops the export, as the next test shows.
    db->execute(QStringLiteral("UPDATE SparePart SET Manufact = NULL WHERE SparePartID = 1001"));
    ASSERT_TRUE(exportTo(path));
    const ExchangeRecord first(recordOf(QStringLiteral("0030")), advisor::LineRecord::Count);
    EXPECT_EQ(first.raw(advisor::LineRecord::Manufact), QString());
    EXPECT_EQ(first.raw(advisor::LineRecord::ManufactCode), QString());
    EXPECT_EQ(first.raw(advisor::LineRecord::ManufactAbbrevSupplName), QString());
}

TEST_F(AdvisorExportTest, StopsWithTheErrorAndLeavesTheTargetAsItWas)
{
    {
        // The inner scope closes the file, which flushes it, before the first export meets it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier\r\n");
    }
    // Each case breaks one link that the export follows, and undo mends it before the next case,
    // so a failure has a single cause. The message is the same for the four: a lookup without a
    // row is error 3021, whichever table lacks it.
    const struct {
        const char* sql;
        const char* undo;
        const char* message;
    } cases[] = {
        // A part use whose part has no line in the SPIR: never the fields of the line before.
        {"UPDATE SpirSpare SET SPIRID = 9 WHERE SparePartID = 1002", "UPDATE SpirSpare SET SPIRID = 7",
         "Error 3021 in ExportAdvisorSpir: No current record."},
        {"UPDATE SpareSuppl SET SupplSpirID = 9 WHERE SpareSupplID = 2002",
         "UPDATE SpareSuppl SET SupplSpirID = 7 WHERE SpareSupplID = 2002",
         "Error 3021 in ExportAdvisorSpir: No current record."},
        {"DELETE FROM OrigSpareManuf WHERE CompanyName = 'Sealco'",
         "INSERT INTO OrigSpareManuf (CompanyName) VALUES ('Sealco')",
         "Error 3021 in ExportAdvisorSpir: No current record."},
        {"UPDATE SPIR SET ProjectCode = NULL WHERE SPIRID = 7", "UPDATE SPIR SET ProjectCode = '####'",
         "Error 3021 in ExportAdvisorSpir: No current record."},
    };
    for (const auto& c : cases) {
        db->execute(QString::fromUtf8(c.sql));
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QString::fromUtf8(c.message), ui::vbExclamation, ui::vbOK);
        EXPECT_FALSE(exportTo(path)) << c.sql;
        EXPECT_EQ(contents(path), QByteArray("earlier\r\n")) << c.sql;
        db->execute(QString::fromUtf8(c.undo));
    }
    // A price adjustment that is no number.
    input.priceAdjustment = QStringLiteral("five");
    // Text that does not convert to a number gives error 13 and does not count as an adjustment of
    // 0.
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 13 in ExportAdvisorSpir: Type mismatch"), ui::vbExclamation, ui::vbOK);
    EXPECT_FALSE(exportTo(path));
    EXPECT_EQ(contents(path), QByteArray("earlier\r\n"));
    // The work file's name begins with a dot, so the listing needs QDir::Hidden to see one that
    // was left behind. The failed exports above must leave none.
    EXPECT_EQ(QDir(session.folder()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".part")),
              QStringList());
}

// Another member puts a link at the export's work name to a file of the user's own: the export, written
// anew or appended to the file there, is refused with a text that names the link, and neither the user's
// file nor the export's target changes.
TEST_F(AdvisorExportTest, ALinkAtTheExportsWorkNameIsRefusedAndNotWrittenThrough)
{
    const QString own = session.filePath(QStringLiteral("own.txt"));
    // The work name is the target's name with a dot before it and .part after it, in the same
    // folder. If the export forms that name differently, this link no longer stands in its way and
    // the test has to follow.
    const QString link = session.filePath(QStringLiteral(".PO123.asc.part"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\r\n");
    }
    // Appending goes through the work name as well, so both modes have to refuse the link.
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "appended" : "anew");
        WriteOwn(own);
        ASSERT_TRUE(QFile::link(own, link));
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Error 75 in ExportAdvisorSpir: '%1' is a symbolic link, which the program "
                                            "does not use in its place: another user may have put it there. Remove it "
                                            "or move it elsewhere, and try again.")
                                 .arg(link),
                             ui::vbExclamation, ui::vbOK);
        EXPECT_FALSE(exportTo(path, append));
        dialogs.verify();
        EXPECT_EQ(FileBytes(own), "mine");
        EXPECT_EQ(contents(path), QByteArray("earlier\r\n"));
        // This removes the link and not the file it points to. Were it left, QFile::link would
        // fail in the second pass because the name is taken.
        ASSERT_TRUE(QFile::remove(link));
    }
}

// SQLite refuses to delete rows that others still refer to while foreign keys are enforced, so the
// enforcement is switched off before the code rows are taken away.
TEST_F(AdvisorExportTest, CodesWithoutTheirRowStopTheExport)
{
    // The codes reach the file through references; a code table row removed under them stops it. The
    // rows are put back after each case.
    db->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // An entry goes after FROM as it stands, condition included, so Material loses only M01.
    // section then cuts out the bare table name for the INSERT that puts the rows back.
    for (const char* rows : {"Classif", "Material WHERE GROUPCODE = 'M01'", "TypeIndicator"}) {
        const QString table = QString::fromUtf8(rows).section(QLatin1Char(' '), 0, 0);
        db->execute(QStringLiteral("CREATE TEMP TABLE Kept AS SELECT * FROM ") + QString::fromUtf8(rows));
        db->execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(rows));
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Error 3021 in ExportAdvisorSpir: No current record."), ui::vbExclamation,
                             ui::vbOK);
        EXPECT_FALSE(exportTo(path)) << rows;
        // No export has succeeded earlier in this test, so the target must not come into being at
        // all.
        EXPECT_FALSE(QFileInfo::exists(path)) << rows;
        db->execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" SELECT * FROM Kept"));
        // The next case creates Kept again, which would fail if the table were still there.
        db->execute(QStringLiteral("DROP TABLE Kept"));
    }
}

TEST_F(AdvisorExportTest, AReadOnlyTargetIsNotReplaced)
{
    ASSERT_TRUE(exportTo(path));
    // On Unix a read-only file can be replaced by renaming another over it, since only the
    // folder's permission counts for that. The refusal expected here therefore has to depend on
    // the target's own permission.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    for (bool append : {false, true}) {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Error 75 in ExportAdvisorSpir: Path/File access error"),
                             ui::vbExclamation, ui::vbOK);
        EXPECT_FALSE(exportTo(path, append));
    }
}

TEST(AdvisorRecordsTest, LinePriceFollowsTheCurrencyRules)
{
    const QVariant none;
    // The price is divided by partRate, multiplied by chosenRate, raised by the adjustment in
    // percent and rounded to thousandths: 100 at rates 2 and 1 gives 50, written as 50000. Equal
    // currencies need no rate, so EUR with partRate 0 still gives 10000, while a different
    // currency with rate 0 gives 0 instead of a division by zero. With keep, the part's own
    // currency stays and no rate is used.
    const struct {
        double price;
        QVariant currency;
        double partRate;
        double chosenRate;
        double adjustment;
        bool keep;
        double thousandths;
        QString written;
    } cases[] = {
        {10, QStringLiteral("EUR"), 0.9, 0.9, 5, false, 10500, QStringLiteral("EUR")},
        {10, QStringLiteral("EUR"), 0, 0.9, 0, false, 10000, QStringLiteral("EUR")},
        {100, QStringLiteral("XXX"), 2, 1, 0, false, 50000, QStringLiteral("EUR")},
        {100, QStringLiteral("XXX"), 2, 1, 0, true, 100000, QStringLiteral("XXX")},
        {100, QStringLiteral("XXX"), 0, 1, 0, false, 0, QStringLiteral("EUR")},
        {100, QStringLiteral("eur"), 1, 1, -10, false, 90000, QStringLiteral("EUR")}, // compared exactly
        {0.0025, QStringLiteral("EUR"), 1, 1, 0, false, 2, QStringLiteral("EUR")},    // half to even
        {0.0035, QStringLiteral("EUR"), 1, 1, 0, false, 4, QStringLiteral("EUR")},
        {7, none, 0, 1, 0, false, 0, QStringLiteral("EUR")},
        {7, none, 0, 1, 0, true, 7000, QString()},
    };
    for (const auto& c : cases) {
        const advisor::LinePrice price = advisor::AdvisorLinePrice(c.price, c.currency, c.partRate,
                                                                   QStringLiteral("EUR"), c.chosenRate, c.adjustment,
                                                                   c.keep);
        // thousandths is a double, but it holds a whole number after the rounding, so an exact
        // comparison works.
        EXPECT_EQ(price.thousandths, c.thousandths) << c.price << " " << c.currency.toString().toStdString();
        EXPECT_EQ(price.currency, c.written) << c.price;
    }
}

TEST(AdvisorRecordsTest, RevisionRaisesTheDecimalsByTen)
{
    ScopedLocale locale({QStringLiteral(","), QStringLiteral("."), QStringLiteral("d-M-yyyy"),
                         QStringLiteral("H:mm:ss"), QStringLiteral("€")});
    // The digits after the separator count as a whole number to which 10 is added without a carry:
    // 90 becomes 100, so 1.90 is followed by 1.100 and not by 2.00. Reading ends at the first
    // character that is no digit, so x counts as 0, and 1.2 counts as 1, which gives 3.11. A comma
    // is accepted as separator, but the result has a point even in this comma locale.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("1.00"), QStringLiteral("1.10")},  {QStringLiteral("1.05"), QStringLiteral("1.15")},
        {QStringLiteral("1.90"), QStringLiteral("1.100")}, {QStringLiteral("2,00"), QStringLiteral("2.10")},
        {QStringLiteral("0.x"), QStringLiteral("0.10")},   {QStringLiteral("3.1.2"), QStringLiteral("3.11")},
    };
    for (const auto& [stored, next] : cases)
        EXPECT_EQ(advisor::NextAdvisorRevision(stored), next) << stored.toStdString();
    // Without a separator there are no decimals to raise, so both texts must throw. Reaching
    // ADD_FAILURE means that the call returned.
    for (const QString& stored : {QStringLiteral("1"), QString()}) {
        try {
            advisor::NextAdvisorRevision(stored);
            ADD_FAILURE() << stored.toStdString();
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.number(), runtime::Error::InvalidProcedureCall);
        }
    }
}

} // namespace
} // namespace quorvel::test
