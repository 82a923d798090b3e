#include "upgrade/Patch.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/ui/Dialogs.h"

namespace quorvel {

bool RemoveIllegalCharacters(const QString& stepText)
{
    if (!cdata().dbCurrent)
        return true;
    db::Database& database = *cdata().dbCurrent;
    return ReportErrorsWith(
        [](int number, const QString& description) { ShowShortErrorMessage(number, description, ui::vbExclamation); },
        [&] {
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
                db::Recordset rs = database.openRecordset(QStringLiteral("SELECT [") +
                                                          fields.join(QStringLiteral("], [")) +
                                                          QStringLiteral("] FROM [") + table + QLatin1Char(']'));
                if (rs.eof())
                    continue;
                rs.moveLast();
                const int rows = rs.recordCount();
                int shown = -1;
                int r = 1;
                for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
                    // The window is given time only when the text changes: once per percent.
                    const int percent = ProgressPercent(r, rows);
                    if (percent != shown) {
                        SetPatchStatus(tableText + QStringLiteral("\rProces in current table: %1%").arg(percent));
                        shown = percent;
                    }
                    for (const QString& field : std::as_const(fields)) {
                        const QVariant value = rs.field(field);
                        if (IsNull(value) || value.toString().isEmpty())
                            continue;
                        const QString cleaned = CleanText(value.toString());
                        if (cleaned != value.toString()) {
                            rs.edit();
                            rs.setField(field, cleaned);
                            rs.update();
                        }
                    }
                }
            }
        });
}

} // namespace quorvel
