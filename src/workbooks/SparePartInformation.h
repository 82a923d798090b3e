#pragma once

#include "workbooks/SparePartInformationStore.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>

namespace quorvel::xl {
class Worksheet;
}

namespace quorvel {

// Writes "Do not change" (filled RGB(200, 0, 0)) or "Can be changed" (filled RGB(0, 200, 0)) in bold into
// the cell; any other text does nothing.
void SetChangeLegend(int column, int row, const QString& legend, xl::Worksheet& sheet);

// What a column set makes of the spare-part information workbook: per column (index 0 is A) whether it
// is hidden and the legend written into row 2 ("" for none). The set's fields are its row, name and
// value in the table's order (empty when the set is not stored).
struct SpInfoLayout {
    std::array<bool, 37> hidden{};
    std::array<QString, 37> legend{};
};
SpInfoLayout SparePartInformationLayout(const QList<QPair<QString, QVariant>>& setFields);

// Writes the spare-part information workbook of the SPIR with the columns of the set and offers it for
// saving; reports its own outcome.
void ExportSparePartInformation(qint32 spirId, qint32 setId);

// What the import reads from one sheet row of an edited spare-part information workbook (row 3 on).
struct SpInfoSheetRow {
    // A or F empty: the table has ended.
    bool end = false;
    // The key ("SpirID" or "SparePartID") whose text is no number, and that text; "" when both are.
    QString notNumericKey, notNumericText;
    // The values, when both keys are numbers.
    SparePartInformationRow data;
};
SpInfoSheetRow ReadSparePartInformationRow(const xl::Worksheet& sheet, qint32 row);

// Reads an edited spare-part information workbook back into the part lines and spare parts, with the
// progress window and the import log beside the workbook. False when it refused the workbook or a row,
// or stopped on an error.
bool StartImportSparePartInformation(const QString& path);

} // namespace quorvel
