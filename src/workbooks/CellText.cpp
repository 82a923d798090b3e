/*
 * Reads a cell for the imports as text: an empty or null value gives a null string, an error its
 * own text, anything else what CStr makes of it.
 */
#include "workbooks/CellText.h"

#include "platform/runtime/Runtime.h"
#include "platform/xl/Workbook.h"

namespace quorvel {

QString CellText(const xl::Worksheet& sheet, int row, int column)
{
    const QVariant value = sheet.value(row, column);
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.canConvert<xl::CellError>() && value.typeId() == qMetaTypeId<xl::CellError>())
        return value.value<xl::CellError>().text();
    return runtime::CStr(value);
}

} // namespace quorvel
