/*
 * Tests the stores behind the reference windows: projects, persons, original manufacturers and the
 * configuration. Input is passed as the texts a user would type, and the tests check both the
 * problem lists built from it and the rows that a save leaves in the database. The checks that may
 * refuse an action are separate functions from those that save, so they are called here on their
 * own. Several tests build up state step by step, and their calls cannot be reordered.
 */
#include "WindowFixture.h"
#include "platform/db/Error.h"
#include "support/ScopedLocale.h"
#include "tables/ConfigurationStore.h"
#include "tables/OrigManufStore.h"
#include "tables/PersonsStore.h"
#include "tables/ProjectStore.h"

using namespace quorvel;

namespace {

using ReferenceStoreTest = test::StoreTest;

// Gives the first field of each row in the order of the query. NULL comes back as an empty text,
// so tests that must tell the two apart query the value themselves.
QStringList column(db::Database& db, const QString& sql)
{
    QStringList values;
    for (db::Recordset rs = db.openRecordset(sql); !rs.eof(); rs.moveNext())
        values << rs.field(0).toString();
    return values;
}

} // namespace

TEST_F(ReferenceStoreTest, ANewProjectCodeFollowsTheLastRowUnlessThatCodeIsTaken)
{
    struct Case {
        QStringList codes;
        const char* next;
    };
    // The last row inserted counts, not the highest code: after 1, 5, 3 the next is 3 + 1 = 4. If
    // that code is taken, the count goes on: after 1, 4, 3, 2 both 3 and 4 exist, so the answer is
    // 5.
    const Case cases[] = {
        {{}, "1"}, // the seed rows "####" and "@@@@" count 0
        {{"1", "5", "3"}, "4"},
        {{"1", "4", "3", "2"}, "5"},
        {{"0005", "4"}, "5"}, // texts are compared: 0005 does not block 5
    };
    for (const Case& c : cases) {
        // Each case starts from the two seed rows alone, so codes from the case before cannot
        // block a number.
        db->execute(QStringLiteral("DELETE FROM PROJECT WHERE ProjectCode NOT IN ('####', '@@@@')"));
        for (const QString& code : c.codes)
            db->execute(QStringLiteral("INSERT INTO PROJECT (ProjectCode, ProjectName) VALUES (?, 'P')"), {code});
        EXPECT_EQ(GetProjectcode(*db), QString::fromLatin1(c.next)) << c.codes.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(ReferenceStoreTest, AProjectIsAddedWithItsBudgetAndRefusedForDeletionWithSpirs)
{
    // With a decimal comma and a point for thousands, "1.250,5" has to be read as 1250.5; the
    // result would differ under another locale.
    test::ScopedLocale locale({",", ".", "d-M-yyyy", "H:mm:ss", "EUR"});
    const QString code = AddProject(*db, *wsp, {QStringLiteral("Delta"), QStringLiteral("Opco"), QStringLiteral("1.250,5"),
                                                QString()});
    const auto project = ReadProject(*db, code);
    ASSERT_TRUE(project);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("SELECT Budget FROM PROJECT WHERE ProjectCode = '") + code + QStringLiteral("'")).toDouble(),
        1250.5);
    // An empty text means that the project may be deleted; otherwise the text is the reason to
    // show.
    EXPECT_EQ(ProjectDeleteRefusal(*db, *project), QString());
    db->execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (1, ?)"), {code});
    EXPECT_EQ(ProjectDeleteRefusal(*db, *project), QStringLiteral("You cannot delete a project containing SPIR's"));

    int focus = 0;
    // All problems are gathered in one text rather than stopping at the first. The verification
    // "A" differs from the password "a" only in case and still fails.
    EXPECT_EQ(ProjectFieldProblems({QString(), QString(), QStringLiteral("12abc"), QStringLiteral("a")},
                                   QStringLiteral("A"), focus),
              QStringLiteral("Password verification failed\nBudget isn't numeric\nName\nCompany\n"));
    // focus is the place, counted from 1, of the field whose problem is listed first: here the
    // password, the fourth field.
    EXPECT_EQ(focus, 4);
}

TEST_F(ReferenceStoreTest, PersonsNeedNameDepartmentAndTelephone)
{
    int focus = 0;
    EXPECT_EQ(PersonFieldProblems({}, focus), QStringLiteral("Name\nDepartment\nTelephone\n"));
    EXPECT_EQ(focus, 1);
    EXPECT_EQ(PersonFieldProblems({QStringLiteral("Ann"), QString(), QStringLiteral("1"), QString(), QString()}, focus),
              QStringLiteral("Department\n"));
    EXPECT_EQ(focus, 2);
    // The id 0 adds a new person instead of changing one.
    SavePerson(*db, *wsp, 0, {QStringLiteral("Ann"), QStringLiteral("QA"), QStringLiteral("12"), QString(), QString()});
    EXPECT_EQ(PersonGridItems(*db).size(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Fax FROM PERSON")).toString(), QString());
    // A fax left out is stored as an empty text, not as NULL.
    EXPECT_FALSE(value(QStringLiteral("SELECT Fax FROM PERSON")).isNull());
}

TEST_F(ReferenceStoreTest, ARenamedOriginalManufacturerIsCarriedIntoItsPartsAndALinkedOneStays)
{
    AddOrigManufacturer(*db, *wsp, QStringLiteral("Valve Works"));
    EXPECT_THROW(AddOrigManufacturer(*db, *wsp, QStringLiteral("VALVE WORKS")), db::Error);
    db->execute(QStringLiteral("INSERT INTO SparePart (SparePartID, Manufact) VALUES (1, 'Valve Works'), (2, 'Other')"));
    RenameOrigManufacturer(*db, *wsp, QStringLiteral("Valve Works"), QStringLiteral("Valve Works Ltd"));
    // Only the part that carried the old name follows the change.
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Manufact FROM SparePart ORDER BY SparePartID")),
              (QStringList{"Valve Works Ltd", "Other"}));
    // Merely carrying the name in a part does not make a manufacturer linked; a SpareSuppl row for
    // that part does.
    EXPECT_FALSE(OrigManufacturerLinked(*db, QStringLiteral("Valve Works Ltd")));
    db->execute(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID) VALUES (1, 1, 7)"));
    EXPECT_TRUE(OrigManufacturerLinked(*db, QStringLiteral("Valve Works Ltd")));
}

TEST_F(ReferenceStoreTest, AChangedMaskClearsTheCodeRangesOnlyWhenItIsSaved)
{
    // Sets the mask alone and leaves the other values at their defaults.
    const auto masked = [](const QString& mask) {
        ConfigurationValues values;
        values.articleMask = mask;
        return values;
    };
    db->execute(QStringLiteral("INSERT INTO PROJECT (ProjectCode, ProjectName, Srange, Erange) VALUES "
                               "('A1', 'Alpha', '1', '9')"));
    // Without a company nothing can be saved, so this result must come before addCompany below.
    EXPECT_EQ(SaveConfiguration(*db, *wsp, masked(QStringLiteral("##-##")), false), ConfigurationSave::NoCompany);
    addCompany(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    EXPECT_EQ(SaveConfiguration(*db, *wsp, masked(QStringLiteral("##-##")), false), ConfigurationSave::Saved);
    // The contact was not passed in; the save took it from the company.
    EXPECT_EQ(value(QStringLiteral("SELECT FocalPointName FROM DEFAULTS")).toString(), QStringLiteral("J. Smith"));
    const auto values = ReadConfiguration(*db);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->articleMask, QStringLiteral("##-##"));
    // The last argument decides about the code ranges: with false the new mask is stored and the
    // range stays, with true the save below sets it to NULL.
    EXPECT_EQ(value(QStringLiteral("SELECT Srange FROM PROJECT WHERE ProjectCode = 'A1'")).toString(), QStringLiteral("1"));
    SaveConfiguration(*db, *wsp, masked(QStringLiteral("###")), true);
    EXPECT_TRUE(value(QStringLiteral("SELECT Srange FROM PROJECT WHERE ProjectCode = 'A1'")).isNull());
}
