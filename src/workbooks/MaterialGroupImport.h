#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace quorvel::xl {
class Worksheet;
}

namespace quorvel {

// One data row (from row 5) of a material-group list: the code (A) and description (B), cleaned.
struct MaterialGroupRow {
    QString code;
    QString description;
};

// The row, or none when its A is empty (the list has ended).
std::optional<MaterialGroupRow> ReadMaterialGroupRow(const xl::Worksheet& sheet, qint32 row);

// Reads a material-group list (A2 "Prod/Serv Code", data from row 5) into the material groups: new
// codes are added, a stored code takes the list's description (asking first when the stored one
// differs); each row whole. Writes the import log beside the workbook. False when A2 was wrong, a row
// was refused or an error stopped it; the rows stored stay.
bool StartImportAdvisorMaterialGroups(const QString& path);

// Data > Import Material Groups.
void mnuDataImportMaterialGroups_Click();

} // namespace quorvel
