#pragma once

#include <QString>
#include <vector>

namespace quorvel::db {
class Database;
}

namespace quorvel {

// What a SPIR's node of the overview tree shows: its text parts and the totals its icon and
// placeholder need.
struct SpirNodeRow {
    qint64 spirId = 0;
    QString supplRef;
    QString description;
    int lines = 0;            // its spare-part lines
    int complete = 0;         // lines whose three supplier quantities are filled in
    bool hasChildren = false; // lines or equipment below it
};

// The SPIRs of the project (only spirId when it is not 0), in SPIRID order, with their totals: one
// grouped query, whatever the number of lines.
std::vector<SpirNodeRow> SpirNodeRows(db::Database& database, const QString& projectCode, qint64 spirId = 0);

} // namespace quorvel
