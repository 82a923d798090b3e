/*
 * Runs CleanText over the Text fields of the open database's tables and writes back only the
 * values it changes. Each table is handled in two passes: a read that collects the changed texts
 * with their rowid, then one UPDATE for each of them. The patch status shows the progress over the
 * tables and, below it, over the rows of the current one. The work runs inside
 * ReportPatchErrorsWith, whose result is the step's result.
 */
#include "upgrade/Patch.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowReader.h"
#include "platform/db/Values.h"
#include "platform/runtime/Runtime.h"
#include "platform/db/Schema.h"
#include "platform/ui/Dialogs.h"

#include <vector>

namespace quorvel {

bool RemoveIllegalCharacters(const QString& stepText)
{
    // With no database open there is nothing to clean, and the step counts as done.
    if (!cdata().dbCurrent)
        return true;
    db::Database& database = *cdata().dbCurrent;
    return ReportPatchErrorsWith(
        ShowPatchProcedureError, [&] {
            const QStringList tables = db::tableNames(database);
            int t = 0;
            for (const QString& table : tables) {
                ++t;
                const QString tableText = stepText + QStringLiteral(" (Removing illegal characters) (%1%)")
                                                         .arg(ProgressPercent(t, tables.size()));
                SetPatchStatus(tableText);
                QStringList fields;
                for (const db::FieldDef& f : db::readTableDef(database, table).fields)
                    if (f.type == db::FieldType::Text)
                        fields.append(f.name);
                if (fields.isEmpty())
                    continue;
                // The texts are read one row after the other and only what cleaning changes is
                // written, after the table's read: tables hold hundreds of thousands of rows.
                const QString columns = QStringLiteral("[") + fields.join(QStringLiteral("], [")) + QLatin1Char(']');
                // The row count is only the divisor for the percentage. An empty table never
                // enters the read loop, so no percentage is worked out from 0 rows.
                const int rows = runtime::CLng(
                    database.openRecordset(QStringLiteral("SELECT count(*) FROM [") + table + QLatin1Char(']')).field(0));
                // One changed value; field is an index into fields, not a column number of the
                // SELECT.
                struct Cleaned {
                    qint64 rowid;
                    int field;
                    QString text;
                };
                std::vector<Cleaned> changes;
                // No row has been shown yet; -1 differs from a first percentage of 0, so that one
                // is displayed too.
                int shown = -1;
                int r = 1;
                for (db::RowReader rs(database, QStringLiteral("SELECT rowid, ") + columns +
                                                    QStringLiteral(" FROM [") + table + QLatin1Char(']'));
                     rs.next(); ++r) {
                    // The window is given time only when the text changes: once per percent.
                    const int percent = ProgressPercent(r, rows);
                    if (percent != shown) {
                        SetPatchStatus(tableText + QStringLiteral("\rProces in current table: %1%").arg(percent));
                        shown = percent;
                    }
                    for (int f = 0; f < fields.size(); ++f) {
                        // Column 0 is the rowid, so field f is read from column f + 1.
                        const QString value = rs.text(f + 1);
                        if (value.isEmpty())
                            continue;
                        if (QString cleaned = CleanText(value); cleaned != value)
                            changes.push_back({rs.integer(0), f, std::move(cleaned)});
                    }
                }
                // A row with two changed fields gets two updates, both finding it by the same
                // rowid.
                for (const Cleaned& c : changes)
                    database.execute(QStringLiteral("UPDATE ") + db::quotedName(table) + QStringLiteral(" SET ") +
                                         db::quotedName(fields.at(c.field)) + QStringLiteral(" = ? WHERE rowid = ?"),
                                     {c.text, c.rowid});
            }
        });
}

} // namespace quorvel
