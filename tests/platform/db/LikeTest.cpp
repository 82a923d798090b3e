/*
 * Checks LIKE matching at two levels. The first test calls the matcher directly with pairs of text
 * and pattern. The second stores texts in tables and counts the rows that LIKE conditions select,
 * so it also covers the way from an SQL statement to the same rules, null values and a pattern
 * bound as a parameter.
 */
#include "DbFixture.h"

#include "platform/db/Like.h"

using namespace quorvel::db;

TEST(JetLike, Patterns)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // The wildcards are *, ?, # for one digit and bracketed sets; % and _ stand for themselves,
    // and so does a bracket left open. "abcab" fails against "*bc*bc" because after the first "bc"
    // just "ab" is left.
    const Case cases[] = {
        {"Pump", "pump", true},
        {"PUMP-01", "pump*", true},
        {"pump", "*", true},
        {"", "*", true},
        {"", "?", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"a1c", "a#c", true},
        {"abc", "a#c", false},
        {"b", "[abc]", true},
        {"B", "[abc]", true},
        {"d", "[abc]", false},
        {"m", "[a-z]", true},
        {"5", "[a-z]", false},
        {"d", "[!abc]", true},
        {"a", "[!abc]", false},
        {"a*b", "a[*]b", true},
        {"axb", "a[*]b", false},
        {"a?b", "a[?]b", true},
        {"a#b", "a[#]b", true},
        {"50%", "50%", true},
        {"500", "50%", false},
        {"a_c", "a_c", true},
        {"abc", "a_c", false},
        {"Ölpumpe", "öl*", true},
        {"abcabc", "*bc*bc", true},
        {"abcab", "*bc*bc", false},
        {"x[y", "x[y", true},
        {"AB-12", "[A-Z][A-Z]-##", true},
        {"mississippi", "*iss*ppi", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jetLike(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
            << c.text << " LIKE " << c.pattern;
}

TEST_F(DbTest, LikeInStatementsFollowsJet)
{
    db->execute(QStringLiteral("CREATE TABLE t (code TEXT)"));
    for (const char* code : std::initializer_list<const char*>{"AB-12", "ab-34", "AB_12", "XY-99", nullptr}) {
        // A null pointer becomes an invalid QVariant, which stores NULL as the fifth row.
        db->execute(QStringLiteral("INSERT INTO t VALUES (?)"),
                    QVariantList{code ? QVariant(QString::fromLatin1(code)) : QVariant()});
    }
    // Texts beyond ASCII match by their characters, case ignored.
    db->execute(QStringLiteral("CREATE TABLE u (name TEXT)"));
    db->execute(QStringLiteral("INSERT INTO u VALUES ('\u00d6lpumpe'), ('Stra\u00dfe 5'), ('plain')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM u WHERE name LIKE '\u00f6L*'")).toInt(), 1);
    // Finds "Straße 5": the ? must take ß as one character, though it is two bytes in UTF-8.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM u WHERE name LIKE '*a?e #'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM u WHERE name LIKE '?L*E'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM t WHERE code LIKE 'ab-##'")).toInt(), 2);
    // Four of five rows: the null code satisfies neither LIKE nor, in the next check, NOT LIKE,
    // which leaves XY-99 alone there.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM t WHERE code LIKE '*[!-]*'")).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM t WHERE code NOT LIKE 'AB*'")).toInt(), 1);
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT count(*) FROM t WHERE code LIKE ?"), {QStringLiteral("?y*")})
                  .field(0)
                  .toInt(),
              1);
}
