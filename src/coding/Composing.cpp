/*
 * Builds the texts of the description rows press by press. Both composing functions test the
 * lengths of all rows in a first pass and write in a second, so a press that is refused adds
 * nothing to a text. ComposeSparePress also leans on the ComposingState kept between presses, so
 * BeginPress has to run before it and EndPress after it. A press count of zero is what makes it
 * replace the texts instead of appending to them.
 */
#include "coding/Composing.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace quorvel {

namespace {

const QString kTooMany = QStringLiteral("There are more than 100 fields with more than 100 characters!");

bool tooLong(const QString& text)
{
    // Blanks at either end do not count towards the limit: 100 characters pass, 101 are too many.
    return runtime::Trim(text).size() > kDescriptionLength;
}

DescriptionRow* findRow(QList<DescriptionRow>& rows, const QString& key)
{
    for (DescriptionRow& row : rows) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

QString joined(QList<qint64> numbers)
{
    // Sorted as numbers, so 9 comes before 10; sorted as texts they would stand the other way
    // round.
    std::sort(numbers.begin(), numbers.end());
    QStringList texts;
    for (qint64 n : numbers)
        texts << QString::number(n);
    return texts.join(QStringLiteral(", "));
}

} // namespace

void BeginPress(ComposingState& state, bool subSupplier)
{
    if (subSupplier)
        state.subSupplierPressed = true;
    // The count has to go back to zero after a press that showed a message, because
    // ComposeSparePress returns without writing while it is not zero.
    if (state.overlongShown)
        state.overlongCount = 0;
}

void EndPress(ComposingState& state)
{
    // The outcome of the press does not matter here: after a refused first press the next one
    // already appends.
    ++state.pressCount;
}

QString ComposeSparePress(QList<DescriptionRow>& rows, const QList<PressRecord>& records, SparePress press,
                          bool capitals, ComposingState& state)
{
    const bool first = state.pressCount == 0;
    // Once a sub-supplier press has run, a later manufacturer press passes over the items that
    // press listed. A manufacturer press that is the first of all skips nothing.
    auto skipped = [&](const PressRecord& record) {
        return press == SparePress::Manufacturer && !first && state.subSupplierPressed &&
               state.subSupplierItems.contains(record.item);
    };

    QList<qint64> overlong;
    for (const PressRecord& record : records) {
        DescriptionRow* row = findRow(rows, record.item);
        if (!row || skipped(record))
            continue;
        QString tested;
        if (first) {
            tested = record.value;
            row->text.clear();
        } else {
            tested = row->text + QLatin1Char(',') + record.value;
        }
        // The length is tested with the value as read, before the second pass puts it in capitals.
        if (tooLong(tested)) {
            state.overlongText += QStringLiteral(", ") + record.item;
            ++state.overlongCount;
            overlong << record.item.toLongLong();
        }
        if (press == SparePress::SubSupplier && !runtime::Trim(record.partNumber).isEmpty())
            state.subSupplierItems << record.item;
    }

    // With two or more items the list is rebuilt in number order. Items 12 and 3 give ", 3, 12",
    // and the leading separator stays because mid(2) below cuts it off again.
    if (overlong.size() >= 2)
        state.overlongText = QStringLiteral(", ") + joined(overlong);
    QString message;
    if (overlong.size() >= 100) {
        message = kTooMany;
    } else if (!state.overlongText.isEmpty()) {
        const QString items = state.overlongText.mid(2);
        if (state.overlongCount == 1)
            message = QStringLiteral("Item ") + items + QStringLiteral(" is larger than 100 characters.");
        else
            message = (press == SparePress::SubSupplier ? QStringLiteral("Items: ") : QStringLiteral("Items ")) +
                      items + QStringLiteral(" are larger than 100 characters.");
    }
    if (!message.isEmpty()) {
        state.overlongText.clear();
        state.overlongShown = true;
        return message;
    }
    state.overlongShown = false;
    if (state.overlongCount != 0)
        return {};

    for (const PressRecord& record : records) {
        DescriptionRow* row = findRow(rows, record.item);
        if (!row || skipped(record) || record.value.isEmpty())
            continue;
        const QString value = press == SparePress::Description && capitals ? record.value.toUpper() : record.value;
        // A row that is still blank takes the value alone, or its text would begin with a comma.
        if (first || row->text.isEmpty())
            row->text = value;
        else
            row->text += QLatin1Char(',') + value;
    }
    return {};
}

QString AppendEquipmentField(QList<DescriptionRow>& rows, const QList<PressRecord>& records, bool capitals,
                             ComposingState& state)
{
    // Shared by the length check and the write, so both join title and value in the same way.
    auto compose = [](const DescriptionRow& row, const QString& value) -> QString {
        return runtime::Trim(row.text).isEmpty() ? value : row.text + QLatin1Char(',') + value;
    };
    QList<qint64> overlong;
    for (const PressRecord& record : records) {
        // The label ends in the two letters of the kind, which are cut off to leave the running
        // number: "4SE" is reported as 4.
        if (const DescriptionRow* row = findRow(rows, record.item); row && tooLong(compose(*row, record.value)))
            overlong << row->label.left(row->label.size() - 2).toLongLong();
    }
    if (!overlong.isEmpty()) {
        state.overlongShown = true;
        if (overlong.size() >= 100)
            return kTooMany;
        if (overlong.size() == 1)
            return QStringLiteral("Item '") + joined(overlong) + QStringLiteral("' is larger than 100 characters.");
        return QStringLiteral("Items '") + joined(overlong) + QStringLiteral("' are larger than 100 characters.");
    }
    for (const PressRecord& record : records) {
        DescriptionRow* row = findRow(rows, record.item);
        if (!row || record.value.isEmpty())
            continue;
        row->text = compose(*row, capitals ? record.value.toUpper() : record.value);
    }
    state.overlongShown = false;
    return {};
}

} // namespace quorvel
