#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

// Article numbers in their two forms and the numbers handed out from a project's code range. The
// stored form (SparePart.AdvArtNo) holds the characters of the article mask's placeholders ("#", "A",
// "a"); the display form lays them into the mask with its literal characters. Without a mask both
// forms are the number itself.
namespace quorvel {

// The display form of a stored number: laid into the mask, blanks in the placeholders left over.
QString ArticleDisplayForm(const QString& stored, const QString& mask);
// The stored form of a display form, without leading and trailing blanks.
QString ArticleStoredForm(const QString& display, const QString& mask);

// The mask of the code-range boxes: the article mask without its last placeholder (and without the
// dots it ends with). Empty when nothing is left.
QString CodeRangeMask(const QString& articleMask);

// The code-range dialog's check of From and To (digits without the mask's literals): the message to
// show, empty when the range is valid.
QString CodeRangeMessage(const QString& from, const QString& to);

// A project's code range as stored: Srange, Erange and Addition (each possibly Null).
struct CodeRange {
    QVariant from;
    QVariant to;
    QVariant addition;
};

// What Add Codes does to the grid's "Article No." cells (display forms, in grid order).
struct ArticleAssignment {
    QStringList cells; // the cells afterwards
    QString message;   // the information message to show, empty for none
};

// Gives every cell without an article number the next number of the range not in inUse: the counter
// runs from From while it is below To, each candidate being the counter followed by the Addition
// digit. The grid's own numbers and each number handed out are added to inUse. A cell that holds a
// number keeps it. A From or To that is no whole number raises runtime error 13.
ArticleAssignment AssignArticleNumbers(const QStringList& cells, const QString& mask, const CodeRange& range,
                                       QSet<QString>& inUse);

} // namespace quorvel
