#pragma once

#include "platform/xl/Workbook.h"

#include <QString>
#include <QVariant>
#include <map>
#include <vector>

namespace quorvel::test {

// The cells of one catalogue row by column letter ('A' to 'S').
using CatalogueCells = std::map<char, QVariant>;

// A row every check accepts: part number `part`, company `company`, price 12.50 EUR, two weeks.
inline CatalogueCells GoodRow(const QString& part, const QString& company = QStringLiteral("Acme Pumps"))
{
    return {{'A', QString(QStringLiteral("Seal ") + part)},
            {'B', QStringLiteral("Flowserve")},
            {'C', QString(QStringLiteral("FS-") + part)},
            {'E', QStringLiteral("EA")},
            {'F', QStringLiteral("20x30")},
            {'G', QStringLiteral("none")},
            {'H', QStringLiteral("5 years")},
            {'I', part},
            {'J', QStringLiteral("EUR")},
            {'K', 1250.0},
            {'L', company},
            {'M', QStringLiteral("spare")},
            {'O', 2.0},
            {'Q', QStringLiteral("Viton")}};
}

// The cells with some of them changed (an invalid QVariant empties a cell).
inline CatalogueCells With(CatalogueCells cells, const std::map<char, QVariant>& changes)
{
    for (const auto& [column, value] : changes)
        cells[column] = value;
    return cells;
}

// A catalogue sheet: the header cells Q2 and S2, the data rows from row 5 (an empty entry of the
// list leaves its row empty).
inline void FillCatalogueSheet(xl::Worksheet& sheet, const std::vector<CatalogueCells>& rows,
                               const QVariant& q2 = QStringLiteral("Material"), const QVariant& s2 = QVariant())
{
    sheet.setCellValue(2, 1, QStringLiteral("Spare part description"));
    sheet.setCellValue(2, 17, q2);
    if (s2.isValid())
        sheet.setCellValue(2, 19, s2);
    int row = 5;
    for (const CatalogueCells& cells : rows) {
        for (const auto& [column, value] : cells)
            sheet.setCellValue(row, column - 'A' + 1, value);
        ++row;
    }
}

// Saves a catalogue workbook at the path (.xlsx) and returns the path.
inline QString WriteCatalogue(const QString& path, const std::vector<CatalogueCells>& rows,
                              const QVariant& q2 = QStringLiteral("Material"), const QVariant& s2 = QVariant())
{
    auto book = xl::Workbook::Add();
    FillCatalogueSheet(book->worksheet(1), rows, q2, s2);
    return book->saveAs(path);
}

} // namespace quorvel::test
