#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace quorvel {

namespace db {
class Database;
} // namespace db

// The four title buttons of the description window in BoM title mode: each names the equipment field
// it appends ("Object type", "Manuf full name", "Manuf Abbrev name", "Manuf. Eqpt description",
// "Manuf Model/ Type No."); "Empty" or an empty text means no button.
using BomButtons = std::array<QString, 4>;

// The field names a button can take, "Empty" last.
const QStringList& BomButtonChoices();

// True when the setting means no button.
bool IsNoBomButton(const QString& setting);

// The stored settings (DEFAULTS.ObjButton1 to 4 of the first row, Null as empty); all empty when the
// table has no row.
BomButtons ReadBomButtons(db::Database& db);
// The setting of one button (1 to 4), read anew.
QString ReadBomButton(db::Database& db, int button);

// True when two buttons that name a field name the same one (compared exactly).
bool BomButtonsRepeat(const BomButtons& buttons);

// Stores the four settings in every row of DEFAULTS.
void SaveBomButtons(db::Database& db, const BomButtons& buttons);

} // namespace quorvel
