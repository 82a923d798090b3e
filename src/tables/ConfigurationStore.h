#pragma once

#include <QString>
#include <optional>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

// The installation settings the configuration window edits.
struct ConfigurationValues {
    QString articleMask;
    QString userDefLabel1;
    QString userDefLabel2;
    QString groupA;
    QString groupB;
    QString groupC;
};

// The settings of the defaults row (Null as empty); none when there is no row.
std::optional<ConfigurationValues> ReadConfiguration(db::Database& db);
bool AnySparePart(db::Database& db);

enum class ConfigurationSave { Saved, NoCompany, NoCurrency, NoUnit };
// Writes the settings into every defaults row, or adds the row from the first company, currency and
// unit when there is none (refused without one of them). With a changed mask every project's code range
// is cleared, in the same transaction. A refused statement raises db::Error after the rollback.
ConfigurationSave SaveConfiguration(db::Database& db, db::Workspace& wsp, const ConfigurationValues& values,
                                    bool clearCodeRanges);
// The message of a refused first save.
QString ConfigurationSaveMessage(ConfigurationSave refusal);

} // namespace quorvel
