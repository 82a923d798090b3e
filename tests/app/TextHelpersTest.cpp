/*
 * Pins down the text helpers with tables of inputs and expected outputs, from SQL quoting and
 * cleaning to search patterns, file names and article masks. The helpers are called directly and
 * judged by what they return. CleanText also changes the variable it is handed, so its tests look
 * at both the result and the argument. NullToString follows the locale in force, so its test sets
 * one for its own length.
 */
#include "app/TextHelpers.h"

#include "platform/runtime/Locale.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct TextCase {
    QString input;
    QString expected;
};

// Starts at U+0000, so NUL and the other control characters are in the text along with the
// printable ones.
QString allAscii()
{
    QString s;
    for (char16_t u = 0; u < 128; ++u)
        s += QChar(u);
    return s;
}

} // namespace

TEST(SqlQuote, DoublesQuotesAndBlanksBars)
{
    // A bar becomes one blank each time, so "a||b" gets two. The helper only doubles quotes inside
    // the text and puts none round it.
    const TextCase cases[] = {
        {"O'Neil|x", "O''Neil x"}, {"''", "''''"}, {"", ""}, {"a||b", "a  b"}, {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SqlQuote(c.input), c.expected) << c.input.toStdString();
}

TEST(CleanText, KeepsExactlyTheAllowedSet)
{
    // Printable ASCII without "$" and ";": the only characters a cleaned text may hold.
    QString printable;
    for (char16_t u = 0x20; u < 0x7F; ++u)
        if (u != u'$' && u != u';')
            printable += QChar(u);
    // The three characters added lie above U+007F. They have to vanish from the result and from
    // the argument alike.
    QString arg = allAscii() + QStringLiteral("é€\u00A0");
    EXPECT_EQ(CleanText(arg), printable);
    // The argument keeps the control whitespace that the second pass removes.
    EXPECT_EQ(arg, QStringLiteral("\t\n\v\f\r") + printable);
}

TEST(CleanText, PassesAndWriteBack)
{
    // The result and the argument differ by the second pass. "Prix 5$;  " first loses "$" and ";",
    // which leaves "Prix 5  " in the argument; then the trailing blanks go and "Prix 5" is
    // returned. Leading blanks stay in both. With endOnly a single ";" at the very end is taken
    // off, so "a;b;;" becomes "a;b;".
    struct Case {
        QString input;
        bool endOnly;
        QString result;
        QString argument;
    };
    const Case cases[] = {
        {"Prix 5$;  ", false, "Prix 5", "Prix 5  "},
        {"a\tb", false, "ab", "a\tb"},
        {"Café", false, "Caf", "Caf"},
        {"  lead ", false, "  lead", "  lead "},
        {"a;b;", true, "a;b", "a;b"},
        {"a;b;;", true, "a;b;", "a;b;"},
        {"x\ry ", true, "xy", "x\ry "},
        {"", false, "", ""},
        {"", true, "", ""},
    };
    for (const auto& c : cases) {
        // Each case needs its own copy, because the call writes the first pass back into it.
        QString arg = c.input;
        EXPECT_EQ(CleanText(arg, c.endOnly), c.result) << c.input.toStdString();
        EXPECT_EQ(arg, c.argument) << c.input.toStdString();
    }
    EXPECT_EQ(CleanText(QStringLiteral("temp;")), QStringLiteral("temp"));
}

TEST(ReplaceText, ReplacesThenCleansAndTrims)
{
    // Replacing comes before cleaning, and that order decides the outcome: a ";" turned into
    // "@#@#" survives, while "@#@#" turned into ";" is lost again. The last trim takes blanks from
    // both ends, where CleanText alone keeps the leading ones.
    struct Case {
        QString text, find, replacement, expected;
    };
    const Case cases[] = {
        {"a;b", "@", "x", "ab"},        // cleaning runs even when nothing was found
        {"x@#@#y", "@#@#", ";", "xy"},  // a ";" brought in is stripped again
        {"a;b", ";", "@#@#", "a@#@#b"}, // the exchange-file encoding
        {" A,b,C ", ",", ".", "A.b.C"},
        {"Abc abc ABC", "abc", "x", "x x ABC"}, // first found ignoring case, later ones as written
        {"aaa", "a", "aa", "aaaaaa"},           // a replacement holding the text sought is not searched again
        {"a\r\nb", "\r\n", "<CRLF>", "a<CRLF>b"},
        {"", "a", "b", ""},
        {"  x;$ ", "", "y", "  x;$ "}, // empty find: unchanged and uncleaned
        // Nothing to find: the text comes back as it is only when cleaning and trimming leave it so.
        {"Seal ring 20 x 30", ";", "@#@#", "Seal ring 20 x 30"},
        {"Seal ", ";", "@#@#", "Seal"},
        {" Seal", ";", "@#@#", "Seal"},
        {"a$b", ";", "@#@#", "ab"},
        {"a\tb", ";", "@#@#", "ab"},
        {QString::fromUtf8("Caf\xc3\xa9"), ";", "@#@#", "Caf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceText(c.text, c.find, c.replacement), c.expected) << c.text.toStdString();
}

TEST(ReplaceIllegalChars, LeavesLettersDigitsBlanksDashAndUnderscore)
{
    // "$" and ";" vanish, other forbidden characters turn into a dash each: in "A/B C.$" the slash
    // and the point give dashes and the "$" nothing. Blanks at the ends are trimmed, those inside
    // stay.
    const TextCase cases[] = {
        {"A/B C.$", "A-B C-"},  {"a;b", "ab"},
        {"x_y-z", "x_y-z"},     {"`~!@#%^&*()+=:'{}][<>?,./|\\\"", QString(28, u'-')},
        {" (pump) ", "-pump-"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceIllegalChars(c.input), c.expected) << c.input.toStdString();
}

TEST(CleanCode, AsciiLettersAndDigitsUpperCased)
{
    EXPECT_EQ(CleanCode(QStringLiteral("ab-12 x/y")), QStringLiteral("AB12XY"));
    // The limit counts the characters kept, not those read. The first three read are "ab-", which
    // would give only "AB".
    EXPECT_EQ(CleanCode(QStringLiteral("ab-12 x/y"), 3), QStringLiteral("AB1"));
    // A limit of 0 means no limit, not an empty key.
    EXPECT_EQ(CleanCode(QStringLiteral("ab-12 x/y"), 0), QStringLiteral("AB12XY"));
    // A letter outside ASCII is dropped, not replaced by its base letter, so the "ü" leaves no "U"
    // behind.
    EXPECT_EQ(CleanCode(QStringLiteral("Müller & Co.")), QStringLiteral("MLLERCO"));
    EXPECT_EQ(CleanCode(QString()), QString());
    // Long texts; a key is never the null text (an import's keys tell a Null value by the source).
    const QString longText = QString(QStringLiteral("a-b1 ")).repeated(100);
    // Each group of five characters keeps three, so the 500 read give 300. The limit of 200 below
    // therefore really cuts.
    EXPECT_EQ(CleanCode(longText), QString(QStringLiteral("AB1")).repeated(100));
    EXPECT_EQ(CleanCode(longText, 200).size(), 200);
    // QString compares a null text equal to an empty one, so the comparisons above can't tell them
    // apart and isNull has to be asked.
    for (const QString& text : {QString(), QStringLiteral(""), QStringLiteral("--"), QStringLiteral("ab")})
        EXPECT_FALSE(CleanCode(text).isNull()) << text.toStdString();
}

TEST(Nz, NullGivesTheDefault)
{
    EXPECT_EQ(Nz(QVariant()), QVariant(QStringLiteral("")));
    EXPECT_EQ(Nz(QVariant(), 0), QVariant(0));
    // A variant that holds a null pointer counts as null, just like one that holds nothing.
    EXPECT_EQ(Nz(QVariant::fromValue(nullptr), 5), QVariant(5));
    EXPECT_EQ(Nz(QVariant(QStringLiteral(""))), QVariant(QStringLiteral("")));
    // Zero is a value, as is the empty text above; neither is replaced by the default.
    EXPECT_EQ(Nz(QVariant(0), 7), QVariant(0));
    EXPECT_EQ(Nz(QVariant(QStringLiteral("x")), 7), QVariant(QStringLiteral("x")));
}

TEST(NullToString, NullAndObjectsGiveEmptyText)
{
    // Fixes the decimal comma and the day-first date, so that "2,5" comes out on any machine.
    runtime::setLocaleOverride({QStringLiteral(","), QStringLiteral("."), QStringLiteral("dd.MM.yyyy"),
                                QStringLiteral("HH:mm:ss"), QStringLiteral("€")});
    QObject object;
    EXPECT_EQ(NullToString(QVariant()), QString());
    EXPECT_EQ(NullToString(QVariant::fromValue(&object)), QString());
    EXPECT_EQ(NullToString(QVariant(QStringLiteral(""))), QString());
    EXPECT_EQ(NullToString(QVariant(42)), QStringLiteral("42"));
    EXPECT_EQ(NullToString(QVariant(2.5)), QStringLiteral("2,5"));
    EXPECT_EQ(NullToString(QVariant(QDate(2024, 1, 5))), QStringLiteral("05.01.2024"));
    EXPECT_EQ(NullToString(QVariant(QStringLiteral("x"))), QStringLiteral("x"));
    // Without this the override would still hold for the tests that run afterwards.
    runtime::clearLocaleOverride();
}

TEST(ParseSearchText, BothModesAndDialects)
{
    struct Case {
        QString text;
        int mode, dialect, quote;
        QString expected;
    };
    // Mode 1 with dialect 2 turns "*" into "%" and "?" into "_" and lets the pattern end in "%". A
    // "%" that was typed is bracketed first, so "10%" becomes "10[%]%"; "pump*" already ends in a
    // wildcard and gets no second one. With dialect 1 the typed wildcards stay and nothing is
    // appended. Mode 2 goes the other way, from "va_ve%" to "va?ve*", and modes 0 and 3 convert
    // nothing.
    const Case cases[] = {
        {"pump*", 1, 2, 0, "pump%"},  {"10%", 1, 2, 0, "10[%]%"},    {"O'Ne?l", 1, 1, 1, "'O''Ne?l'"},
        {"a?b*c", 1, 2, 0, "a_b%c%"}, {"it's", 1, 2, 1, "'it''s%'"}, {"", 1, 2, 0, "%"},
        {"a*b", 1, 1, 0, "a*b"},      {"va_ve%", 2, 2, 0, "va?ve*"}, {"O'_%", 2, 1, 1, "'O''?*'"},
        {"a'b*", 3, 2, 0, "a'b*"},    {"a'b*", 0, 2, 1, "'a'b*'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSearchText(c.text, c.mode, c.dialect, c.quote), c.expected) << c.text.toStdString();
    // With dialect and quote left out the result is that of dialect 2 without outer quotes.
    EXPECT_EQ(ParseSearchText(QStringLiteral("x*"), 1), QStringLiteral("x%"));
}

TEST(IsValidFileName, RejectedCharactersByMode)
{
    struct Case {
        QString name;
        int mode;
        bool valid;
    };
    // Mode 1 lets separators through so that a whole path can be checked; mode 0 refuses them. A
    // name is judged only up to a NUL character, which is why the "?" after it does no harm. The
    // empty name passes.
    const Case cases[] = {
        {"/data/list.xls", 1, true},
        {"/data/li:st.xls", 1, false},
        {"a,b.xls", 1, false},
        {"a\\b", 0, false},
        {"a\\b", 1, true},
        {"/data/list.xls", 0, false},
        {QStringLiteral("list.xls") + QChar(0) + QStringLiteral("x?y"), 1, true},
        {"PO-123.4", 0, true},
        {"", 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidFileName(c.name, c.mode), c.valid) << c.name.toStdString() << " mode " << c.mode;
    // One character at a time, so that a character wrongly allowed can't hide behind another that
    // is refused.
    for (QChar ch : QStringLiteral("?/,<>{*:|\\"))
        EXPECT_FALSE(IsValidFileName(QString(ch), 0)) << QString(ch).toStdString();
    for (QChar ch : QStringLiteral("}[];'\"!$ .-_"))
        EXPECT_TRUE(IsValidFileName(QString(ch), 0)) << QString(ch).toStdString();
}

TEST(IsValidEmail, Rules)
{
    struct Case {
        QString text;
        bool valid;
    };
    const Case cases[] = {
        {"ab@cd.ef", true},    {"AB.x-y_z@Mail.Example.COM", true},
        {"a@cd.ef", false},    {"ab@cd.e", false},
        {"ab@cdef", false},    {"a..b@cd.ef", false},
        {".ab@cd.ef", false},  {"ab.@cd.ef", false},
        {"ab@cd..ef", false},  {"ab@c@d.ef", false},
        {"ab @cd.ef", false},  {"ab@cd.ef ", false},
        {"jé@cd.ef", false},   {QStringLiteral("\u0130b@cd.ef"), false}, // a capital dotted I is no ASCII letter
        {"ab+x@cd.ef", false}, {"abcd.ef", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidEmail(c.text), c.valid) << c.text.toStdString();
}

TEST(PathHelpers, SplitAtTheLastSeparator)
{
    EXPECT_EQ(GetFileNameFromPath(QStringLiteral("name.xls")), QStringLiteral("name.xls"));
    EXPECT_EQ(GetFileNameFromPath(QStringLiteral("/a/b.mdb")), QStringLiteral("b.mdb"));
    EXPECT_EQ(GetFileNameFromPath(QStringLiteral("/a/")), QString());
    EXPECT_EQ(GetFolderFromPath(QStringLiteral("name.xls")), QString());
    // The folder keeps its closing separator, so folder and file name put together give the path
    // again. A name without a separator has an empty folder.
    EXPECT_EQ(GetFolderFromPath(QStringLiteral("/a/b.mdb")), QStringLiteral("/a/"));
    EXPECT_EQ(GetFolderFromPath(QString()), QString());
}

TEST(ArticleMask, FormatAndCheckAreInverse)
{
    struct Case {
        QString value, mask, formatted;
    };
    // Letters and "#" in the mask are places for characters, the rest is copied. "12" under
    // "##-###" is filled up with blanks to "12-   ", and "1234567" loses the digits that find no
    // place.
    const Case cases[] = {
        {"12345", "##-###", "12-345"}, {"12", "##-###", "12-   "}, {"1234567", "##-###", "12-345"},
        {"AB12", "Aa.##", "AB.12"},    {"", "##.#", "  . "},       {"123", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatArticleNo(c.value, c.mask), c.formatted) << c.value.toStdString();
    EXPECT_EQ(CheckArticleMask(QStringLiteral("12-345"), QStringLiteral("##-###")), QStringLiteral("12345"));
    EXPECT_EQ(CheckArticleMask(QStringLiteral("12-3"), QStringLiteral("##-###")), QStringLiteral("123"));
    // Going back, only the mask's own characters are removed; the filling blanks stay, so a short
    // number does not return as plain "12".
    EXPECT_EQ(CheckArticleMask(QStringLiteral("12-   "), QStringLiteral("##-###")), QStringLiteral("12   "));
    EXPECT_EQ(CheckArticleMask(QStringLiteral("12-3456"), QStringLiteral("##-###")), QStringLiteral("12345"));
}
