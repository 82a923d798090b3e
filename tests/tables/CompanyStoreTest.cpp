/*
 * Checks the functions that store, compare, delete, validate and export companies, without any
 * window. The store tests set up rows through the fixture, call one function and read the tables
 * back with SQL; the failure cases also check that nothing was left half done. The input and
 * export tests at the end need no database.
 */
#include "tables/CompanyStore.h"
#include "TablesFixture.h"
#include "platform/db/Error.h"
#include "platform/runtime/Error.h"
#include "support/TempFolder.h"

#include <QFile>

using namespace quorvel;
using quorvel::test::StoreTest;

namespace {

// The values are given by position, so their order must follow the fields of CompanyFields. The
// three null texts are optional fields; the six that the required-fields check asks for are
// filled.
CompanyFields acme(const QString& name, const QString& contact)
{
    return {name,
            QStringLiteral("Main Street 1"),
            QString(),
            QString(),
            QStringLiteral("Netherlands"),
            QStringLiteral("+31 (0)10-123"),
            QString(),
            contact,
            QStringLiteral("sales@acme.com")};
}

} // namespace

using CompanyStoreTest = StoreTest;

TEST_F(CompanyStoreTest, InsertStoresTheCleanNameAndTheListShowsEachValueBehindABlank)
{
    InsertCompany(*db, *wsp, acme(QStringLiteral("ACME B.V."), QStringLiteral("J. Smith")));
    // The clean name drops the blank and the dots: ACME B.V. becomes ACMEBV. Duplicates are found
    // by this form, not by the name as typed.
    EXPECT_EQ(value(QStringLiteral("SELECT CleanName FROM COMPANY")).toString(), QStringLiteral("ACMEBV"));

    const QStringList items = CompanyGridItems(*db);
    ASSERT_EQ(items.size(), 1);
    // The split keeps empty parts, so the empty second cell still counts and the later indexes
    // hold.
    const QStringList cells = items[0].split(QLatin1Char('\t'));
    ASSERT_EQ(cells.size(), 11);
    EXPECT_EQ(cells[0], value(QStringLiteral("SELECT COMPANYID FROM COMPANY")).toString());
    EXPECT_EQ(cells[1], QString());
    EXPECT_EQ(cells[2], QStringLiteral(" ACME B.V."));
    EXPECT_EQ(cells[3], QStringLiteral(" J. Smith"));
    EXPECT_EQ(cells[5], QStringLiteral(" ")); // a Null address line
    EXPECT_EQ(cells[10], QStringLiteral(" sales@acme.com"));
}

TEST_F(CompanyStoreTest, DuplicateIsTheSameCleanNameWithTheSameContact)
{
    const qint64 id = addCompany(QStringLiteral("Acme BV"), QStringLiteral("J. Smith"));
    // The last argument is the company to leave out of the search. With 0 none is left out, as for
    // a company not stored yet.
    EXPECT_TRUE(CompanyDuplicateExists(*db, acme(QStringLiteral("ACME B.V."), QStringLiteral("J. Smith")), 0));
    EXPECT_FALSE(CompanyDuplicateExists(*db, acme(QStringLiteral("ACME B.V."), QStringLiteral("K. Jones")), 0));
    // An edit saved unchanged is no duplicate of itself.
    EXPECT_FALSE(CompanyDuplicateExists(*db, acme(QStringLiteral("Acme BV"), QStringLiteral("J. Smith")), id));
    // Quotes in the texts stay inside their literals.
    EXPECT_FALSE(CompanyDuplicateExists(*db, acme(QStringLiteral("O'Neil"), QStringLiteral("x' OR '1'='1")), 0));
}

TEST_F(CompanyStoreTest, UpdateCarriesTheContactIntoItsSpirsAndTheDefaults)
{
    const qint64 id = addCompany(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    const qint64 other = addCompany(QStringLiteral("Other"), QStringLiteral("P. Other"));
    addSpirOf(id);
    addSpirOf(other);
    db->execute(QStringLiteral("INSERT INTO DEFAULTS (SupplierCompany, FocalPointName) VALUES (?, 'J. Smith')"),
                QVariantList{id});

    UpdateCompany(*db, *wsp, id, acme(QStringLiteral("Acme Industries"), QStringLiteral("K. Jones")));

    EXPECT_EQ(value(QStringLiteral("SELECT CleanName FROM COMPANY WHERE COMPANYID = %1").arg(id)).toString(),
              QStringLiteral("ACMEINDUSTRIES"));
    // The SPIR did not carry J. Smith before but Old, so the new contact is written to each SPIR
    // of the company, not just to those that showed its former contact.
    EXPECT_EQ(value(QStringLiteral("SELECT FocalPointSuppl FROM SPIR WHERE EquipmSuppl = %1").arg(id)).toString(),
              QStringLiteral("K. Jones"));
    // The SPIR of the other company keeps its contact, which shows that the update is limited to
    // the given id.
    EXPECT_EQ(value(QStringLiteral("SELECT FocalPointSuppl FROM SPIR WHERE EquipmSuppl = %1").arg(other)).toString(),
              QStringLiteral("Old"));
    EXPECT_EQ(value(QStringLiteral("SELECT FocalPointName FROM DEFAULTS")).toString(), QStringLiteral("K. Jones"));
}

TEST_F(CompanyStoreTest, AFailedUpdateLeavesEveryTableAsItWas)
{
    const qint64 id = addCompany(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    addSpirOf(id, QStringLiteral("J. Smith"));
    // Too long for the company's contact column: the SPIR update before it must not stay either.
    CompanyFields fields = acme(QStringLiteral("Acme"), QStringLiteral("A contact name far too long"));
    EXPECT_THROW(UpdateCompany(*db, *wsp, id, fields), db::Error);
    // Level 0 means that the failed update left no transaction open, which later work on this
    // workspace would otherwise fall into.
    EXPECT_EQ(wsp->level(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT FocalPoint FROM COMPANY")).toString(), QStringLiteral("J. Smith"));
    EXPECT_EQ(value(QStringLiteral("SELECT FocalPointSuppl FROM SPIR")).toString(), QStringLiteral("J. Smith"));
}

TEST_F(CompanyStoreTest, DeleteIsRefusedForACompanyASpirNames)
{
    const qint64 used = addCompany(QStringLiteral("Used"), QStringLiteral("A"));
    const qint64 free = addCompany(QStringLiteral("Free"), QStringLiteral("B"));
    addSpirOf(used);
    try {
        DeleteCompany(*db, used);
        // FAIL leaves the test at once, so a delete that goes through does not run on into the
        // checks below.
        FAIL() << "the delete went through";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), 3200);
    }
    EXPECT_TRUE(DeleteCompany(*db, free));
    // The second delete finds no such company and returns false instead of throwing, so the result
    // tells whether a row was removed.
    EXPECT_FALSE(DeleteCompany(*db, free));
    EXPECT_EQ(count(QStringLiteral("COMPANY")), 1);
}

TEST_F(CompanyStoreTest, RequiredFieldsListFromTheTopDownWithTheFocusOnTheTopmost)
{
    struct Case {
        CompanyFields fields;
        QString list;
        CompanyField focus;
    };
    CompanyFields full = acme(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    CompanyFields noContactPhoneMail = full;
    noContactPhoneMail.Phone = noContactPhoneMail.FocalPoint = noContactPhoneMail.EMail = QString();
    CompanyFields blankAddress = full;
    blankAddress.Address1 = QStringLiteral("   "); // not trimmed by the check
    CompanyFields blankName = full;
    // Unlike the address, a name of blanks alone counts as missing, so this case reports Name as
    // well as the cleared address.
    blankName.Name = QStringLiteral("  ");
    blankName.Address1.clear();
    const Case cases[] = {
        {full, QString(), CompanyField::None},
        {noContactPhoneMail, QStringLiteral("Phone\nFocalPoint\nE-mail\n"), CompanyField::Phone},
        {blankAddress, QString(), CompanyField::None},
        {blankName, QStringLiteral("Name\nAddress\n"), CompanyField::Name},
        {CompanyFields{}, QStringLiteral("Name\nAddress\nCountry\nPhone\nFocalPoint\nE-mail\n"), CompanyField::Name},
    };
    for (const Case& c : cases) {
        // Left without a value on purpose of the call: CompanyFieldProblems has to set it in every
        // case, to None when the list is empty.
        CompanyField focus;
        EXPECT_EQ(CompanyFieldProblems(c.fields, focus), c.list);
        EXPECT_EQ(focus, c.focus) << c.list.toStdString();
    }
}

TEST(CompanyInput, PhoneBoxesTakeDigitsAndPhoneSigns)
{
    for (const char c : QByteArray("0123456789+-_/\\ ()"))
        EXPECT_TRUE(PhoneKeyAllowed(c)) << c;
    for (const char c : QByteArray("aZ.,#*"))
        EXPECT_FALSE(PhoneKeyAllowed(c)) << c;
    EXPECT_TRUE(PhoneKeyAllowed(8)); // backspace
}

TEST(CompanyExport, WritesElevenLinesToANewFileEachTime)
{
    test::TempFolder folder;
    CompanyFields fields;
    fields.Name = QStringLiteral("Caf\u00e9 Acme");
    // The two empty texts become the first two lines and the nine fields follow, which makes
    // eleven, with the name on the third.
    const QStringList lines = CompanyExportLines(QString(), QString(), fields);
    const QString first = WriteCompanyExport(folder.path(), lines);
    const QString second = WriteCompanyExport(folder.path(), lines);
    // The same folder and the same lines still give two files: an export does not overwrite an
    // earlier one.
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QLatin1String("QVL")));
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The é is the single byte E9, so the file is in an 8-bit Western encoding and not in UTF-8,
    // where it would take two bytes. Each line ends with CR LF, the last one too.
    EXPECT_EQ(file.readAll(), QByteArray("\r\n\r\nCaf\xe9 Acme\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));

    try {
        // An empty folder path is reported as an error; nothing falls back to the current folder.
        WriteCompanyExport(QString(), lines);
        FAIL();
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.number(), -2147221404);
        EXPECT_EQ(e.description(), QStringLiteral("Unable to find path to temporary directory"));
    }
}
