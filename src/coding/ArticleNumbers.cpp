/*
 * Converts article numbers between stored and display form, checks a code range and fills blank
 * cells from it. Numbers are compared in stored form, so the mask's literals never hide a
 * duplicate. AssignArticleNumbers carries one counter through all cells, and the caller's inUse
 * set grows with it.
 */
#include "coding/ArticleNumbers.h"

#include "app/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"

namespace quorvel {

namespace {

// A whole number of up to 18 digits, blanks around it allowed; anything else is a type mismatch, as
// converting it to a decimal number would be.
qint64 wholeNumber(const QVariant& value)
{
    // Tested before the text, as a Null would otherwise read as empty and raise a type mismatch.
    if (IsNull(value))
        throw runtime::Error(runtime::Error::InvalidUseOfNull);
    const QString text = runtime::Trim(value.toString());
    if (text.isEmpty())
        throw runtime::Error(runtime::Error::TypeMismatch);
    for (QChar c : text) {
        // isDigit also accepts digits of other scripts, so the limit of 127 keeps to 0 to 9. A
        // sign or decimal point fails here too.
        if (!c.isDigit() || c.unicode() > 127)
            throw runtime::Error(runtime::Error::TypeMismatch);
    }
    // Leading zeros go before the length check, so they don't count towards the 18 digits, which
    // always fit a qint64.
    QString digits = text;
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.size() > 18)
        throw runtime::Error(runtime::Error::Overflow);
    return digits.toLongLong();
}

} // namespace

QString ArticleDisplayForm(const QString& stored, const QString& mask)
{
    return mask.isEmpty() ? stored : FormatArticleNo(stored, mask);
}

QString ArticleStoredForm(const QString& display, const QString& mask)
{
    return runtime::Trim(mask.isEmpty() ? display : CheckArticleMask(display, mask));
}

QString CodeRangeMask(const QString& articleMask)
{
    // Example: "##.###." has 7 characters and one closing dot, so keep is 5 and the result
    // "##.##". A mask of one placeholder gives 0, one of dots alone gives -1, and both return
    // empty.
    qsizetype dots = 0;
    while (dots < articleMask.size() && articleMask.at(articleMask.size() - 1 - dots) == u'.')
        ++dots;
    const qsizetype keep = articleMask.size() - dots - 1;
    return keep > 0 ? articleMask.left(keep) : QString();
}

QString CodeRangeMessage(const QString& from, const QString& to)
{
    if (from.isEmpty())
        return QStringLiteral("Please enter a from value");
    if (to.isEmpty())
        return QStringLiteral("Please enter a to value");
    if (wholeNumber(to) < wholeNumber(from))
        return QStringLiteral("To value cannot be less than from value");
    return {};
}

ArticleAssignment AssignArticleNumbers(const QStringList& cells, const QString& mask, const CodeRange& range,
                                       QSet<QString>& inUse)
{
    ArticleAssignment result{cells, {}};
    if (IsNull(range.from) || range.from.toString().isEmpty()) {
        result.message = QStringLiteral("Please enter a code range.");
        return result;
    }
    qint64 counter = wholeNumber(range.from);
    const QString addition = NullToString(range.addition);

    // Collects the whole grid first, so that a blank cell can't receive a number that stands
    // further down.
    for (const QString& cell : cells) {
        const QString stored = ArticleStoredForm(cell, mask);
        if (!stored.isEmpty())
            inUse.insert(stored);
    }

    int withoutNumber = 0;
    for (QString& cell : result.cells) {
        if (!ArticleStoredForm(cell, mask).isEmpty())
            continue;
        ++withoutNumber;
        QString found;
        // To itself is not handed out: From 100, To 102 and Addition "5" give "1005" and "1015".
        // The counter never goes back, so a candidate in use is passed over for good. To is read
        // only once a cell needs a number.
        while (counter < wholeNumber(range.to)) {
            const QString candidate = QString::number(counter) + addition;
            ++counter;
            if (!inUse.contains(candidate)) {
                found = candidate;
                break;
            }
        }
        if (!found.isEmpty()) {
            cell = ArticleDisplayForm(found, mask);
            inUse.insert(found);
        }
        // The range is used up: the cells filled so far keep their numbers and are returned with
        // the message.
        if (ArticleStoredForm(cell, mask).isEmpty()) {
            result.message =
                QStringLiteral("Entered code range wasn't large enough to create an article number for all spare parts");
            return result;
        }
    }
    if (withoutNumber == 0)
        result.message = QStringLiteral("For this Spir each Spare Part already has an article number.");
    return result;
}

} // namespace quorvel
