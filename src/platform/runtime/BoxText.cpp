/*
 * Converts number text between its stored form and the user's locale form, each way trying the
 * number parse first and falling back to the text unchanged.
 */
#include "platform/runtime/BoxText.h"

#include "platform/runtime/NumberText.h"
#include "platform/runtime/Runtime.h"

namespace quorvel::runtime {

QString StoredTextForBox(const QVariant& value)
{
    if (const std::optional<double> number = ReadStoredNumber(value))
        return CStr(*number);
    return value.isNull() ? QString() : value.toString();
}

QString StoredTextFromBox(const QString& text)
{
    double number = 0;
    if (parseLocaleNumber(text, number) == NumberParse::Ok)
        return StoredNumberText(number);
    return text;
}

} // namespace quorvel::runtime
