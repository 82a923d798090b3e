// Article numbers in display and stored form, the code-range mask and check, and Add Codes' numbering.
#include "coding/ArticleNumbers.h"
#include "platform/runtime/Error.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

const QString kTooSmall = "Entered code range wasn't large enough to create an article number for all spare parts";
const QString kAllNumbered = "For this Spir each Spare Part already has an article number.";

TEST(ArticleForms, PlaceholdersTakeTheStoredCharactersAndLiteralsStand)
{
    struct Case {
        QString stored, mask, display, storedBack;
    };
    const Case cases[] = {
        {"12345", "##.###", "12.345", "12345"},
        {"12", "##.###", "12.   ", "12"},        // short: blanks in the placeholders left over
        {"1234567", "##.###", "12.345", "12345"}, // long: cut to the placeholders
        {"AB12", "AA-##", "AB-12", "AB12"},
        {"x9", "a#", "x9", "x9"},
        {" 0042 ", "", " 0042 ", "0042"}, // no mask: the number itself, trimmed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArticleDisplayForm(c.stored, c.mask), c.display) << c.mask.toStdString();
        EXPECT_EQ(ArticleStoredForm(c.display, c.mask), c.storedBack) << c.mask.toStdString();
    }
}

TEST(CodeRangeMask, DropsTheLastPlaceholderAndTrailingDots)
{
    EXPECT_EQ(CodeRangeMask(QString(18, '#')), QString(17, '#'));
    EXPECT_EQ(CodeRangeMask("######.."), "#####");
    EXPECT_EQ(CodeRangeMask("###.####"), "###.###");
    EXPECT_EQ(CodeRangeMask("#"), "");
    EXPECT_EQ(CodeRangeMask("..."), "");
}

TEST(CodeRangeMessage, FromAndToFilledAndInOrder)
{
    EXPECT_EQ(CodeRangeMessage("", ""), "Please enter a from value");
    EXPECT_EQ(CodeRangeMessage("10", ""), "Please enter a to value");
    EXPECT_EQ(CodeRangeMessage("10", "9"), "To value cannot be less than from value");
    EXPECT_EQ(CodeRangeMessage("10", "10"), "");
    EXPECT_EQ(CodeRangeMessage("9", "10"), ""); // compared as numbers, not as texts
    EXPECT_EQ(CodeRangeMessage("00000000000000001", "99999999999999999"), "");
}

struct Assign {
    QStringList cells;
    QString mask;
    CodeRange range;
    QSet<QString> inUse;
    QStringList after;
    QString message;
};

class AssignArticleNumbersTest : public ::testing::TestWithParam<Assign> {};

TEST_P(AssignArticleNumbersTest, NumbersTheEmptyLinesFromTheRange)
{
    Assign c = GetParam();
    const ArticleAssignment result = AssignArticleNumbers(c.cells, c.mask, c.range, c.inUse);
    EXPECT_EQ(result.cells, c.after);
    EXPECT_EQ(result.message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssignArticleNumbersTest,
    ::testing::Values(
        // 417 is in use elsewhere, 427 in the grid: 40-7, then 41 and 42 are skipped, then the range ends.
        Assign{{"  - ", "42-7", "  - ", "  - ", "  - "}, "##-#", {"40", "44", 7}, {"417"},
               {"40-7", "42-7", "43-7", "  - ", "  - "}, kTooSmall},
        Assign{{"", "", ""}, QString(18, '#'), {"005", "010", {}}, {},
               {"5" + QString(17, ' '), "6" + QString(17, ' '), "7" + QString(17, ' ')}, ""},
        Assign{{"", ""}, "###", {"1", "9", 0}, {}, {"10 ", "20 "}, ""},
        Assign{{""}, "###", {"5", "5", {}}, {}, {""}, kTooSmall},
        Assign{{"12", "34"}, "##", {"1", "9", {}}, {}, {"12", "34"}, kAllNumbered},
        Assign{{""}, "##", {{}, "9", {}}, {}, {""}, "Please enter a code range."},
        Assign{{""}, "###", {"50", "52", {}}, {"50"}, {"51 "}, ""}, // "050" would be another number
        // Without a mask a cell's own text is its number: an existing number is never overwritten.
        Assign{{"ABC", ""}, "", {"7", "9", {}}, {}, {"ABC", "7"}, ""}));

TEST(AssignArticleNumbers, RemembersWhatItHandedOut)
{
    QSet<QString> inUse;
    const CodeRange range{"1", "9", {}};
    const auto first = AssignArticleNumbers({"", "5"}, "#", range, inUse);
    EXPECT_EQ(first.cells, QStringList({"1", "5"}));
    // The user cleared the first number again: it is not handed out twice.
    const auto second = AssignArticleNumbers({"", "5"}, "#", range, inUse);
    EXPECT_EQ(second.cells, QStringList({"2", "5"}));
}

TEST(AssignArticleNumbers, ARangeThatIsNoNumberIsATypeMismatch)
{
    QSet<QString> inUse;
    for (const CodeRange& range : {CodeRange{"4x", "9", {}}, CodeRange{"1", "nine", {}}}) {
        try {
            AssignArticleNumbers({""}, "#", range, inUse);
            ADD_FAILURE() << "no error";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.number(), 13);
        }
    }
}

} // namespace
