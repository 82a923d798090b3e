/*
 * Lists a project's SPIRs with their progress status, user group and check date, and shows the
 * list as a worksheet. BuildTrackingQuery turns the filter into SQL and parameters, TrackingRows
 * runs it and replaces group letters by labels, and WriteTrackingSheet lays out the resulting
 * table. Column order ties the steps together: the select list, kUserColumn and the sheet's column
 * formats have to change together.
 */
#include "reports/ProgressTracking.h"

#include "app/TextHelpers.h"
#include "app/WorkbookWriter.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/xl/XlTypes.h"

namespace quorvel {

namespace {

constexpr int kColumns = 6;
constexpr int kUserColumn = 4; // 0-based: column E
constexpr int kWhite = 0xFFFFFF;

} // namespace

QStringList ProgressControlLabels(db::Database& database)
{
    // Three entries from the start, so indexes 0 to 2 are valid even when DEFAULTS has no record.
    QStringList labels{QString(), QString(), QString()};
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT ProgressControlIndicatorA, ProgressControlIndicatorB, ProgressControlIndicatorC "
                       "FROM DEFAULTS"));
    if (!rs.eof()) {
        for (int i = 0; i < 3; ++i)
            labels[i] = NullToString(rs[i]);
    }
    return labels;
}

// Parameters are appended in step with the placeholders, so a new condition must add its values at
// the same point. With noFilter only the project condition remains and groupText stays empty.
TrackingQuery BuildTrackingQuery(const TrackingFilter& filter, const QString& projectCode)
{
    TrackingQuery query;
    query.sql = QStringLiteral(
        "SELECT SPIR.SPIRDescrip AS [SPIR description], SPIR.PurchaseOrder AS [Eqpt Purch Order], "
        "SPIR.LastRevision AS [Revision], ProgressControl.Status0 AS [Status comments], "
        "ProgressControlIndicator.Indicator0 AS [User], ProgressControlDate.ProgressDate0 AS [Check date] "
        "FROM SPIR LEFT JOIN ProgressControl ON ProgressControl.SpirId = SPIR.SPIRID "
        "LEFT JOIN ProgressControlIndicator ON ProgressControlIndicator.SpirId = SPIR.SPIRID "
        "LEFT JOIN ProgressControlDate ON ProgressControlDate.SpirId = SPIR.SPIRID "
        "WHERE SPIR.ProjectCode = ?");
    query.params << projectCode;
    if (filter.noFilter)
        return query;
    // A date condition also drops SPIRs without a check date, since a comparison with null is not
    // true. If a date is missing, the SQL goes without the condition and only datesComplete tells
    // the caller.
    if (filter.before) {
        if (filter.beforeDate.isNull()) {
            query.datesComplete = false;
        } else {
            query.sql += QStringLiteral(" AND ProgressControlDate.ProgressDate0 < ?");
            query.params << filter.beforeDate;
        }
    } else if (filter.from.isNull() || filter.to.isNull()) {
        query.datesComplete = false;
    } else {
        // Both dates included, in the order typed.
        query.sql += QStringLiteral(" AND ProgressControlDate.ProgressDate0 BETWEEN ? AND ?");
        query.params << filter.from << filter.to;
    }
    QStringList conditions;
    QStringList captions;
    const char letters[3] = {'A', 'B', 'C'};
    for (int i = 0; i < 3; ++i) {
        if (!filter.groups[i])
            continue;
        conditions << QStringLiteral("ProgressControlIndicator.Indicator0 = '%1'").arg(QLatin1Char(letters[i]));
        captions << filter.captions.value(i);
    }
    // The brackets hold the OR terms together, because AND binds tighter: with A and C ticked, the
    // project and date conditions apply to both groups. With no box ticked the group is not
    // restricted, and SPIRs without one stay in.
    if (!conditions.isEmpty())
        query.sql += QStringLiteral(" AND ( ") + conditions.join(QStringLiteral(" OR ")) + QStringLiteral(" )");
    query.groupText = captions.join(QLatin1Char('_'));
    return query;
}

xl::Table TrackingRows(db::Database& database, const TrackingQuery& query, const QStringList& labels)
{
    xl::Table table;
    db::Recordset rs = database.openRecordset(query.sql, query.params);
    QList<QVariant> headings;
    // The aliases of the select list become the headings. They form the table's first row, so the
    // table has a row even without records.
    for (int col = 0; col < kColumns; ++col)
        headings << rs.fieldName(col);
    table << headings;
    for (; !rs.eof(); rs.moveNext()) {
        QList<QVariant> row;
        for (int col = 0; col < kColumns; ++col)
            row << (IsNull(rs[col]) ? QVariant() : rs[col]);
        const QString letter = NullToString(row[kUserColumn]);
        const int group = letter == QLatin1String("A")   ? 0
                          : letter == QLatin1String("B") ? 1
                          : letter == QLatin1String("C") ? 2
                                                         : -1;
        const QString label = group < 0 ? QString() : labels.value(group);
        row[kUserColumn] = label.isEmpty() ? QVariant() : QVariant(label);
        table << row;
    }
    return table;
}

QString WriteTrackingSheet(const xl::Table& rows, const QString& groupText)
{
    QString shown;
    RunWorkbookWriter([&](WorkbookWriter& writer) {
        xl::Worksheet& sheet = writer.sheet();
        const int last = int(rows.size());
        writer.formatListHeadings(kColumns);
        writer.setUpPage(WriterPageSetup::Landscape05cm);
        // The formats go on before setValues, so the values of A to E arrive in cells already
        // marked as text.
        sheet.columns(QStringLiteral("A:E")).setNumberFormat(QStringLiteral("@"));
        sheet.columns(QStringLiteral("F:F")).setNumberFormat(QStringLiteral("m/d/yyyy"));
        writer.frameList(last, kColumns);
        // last includes the heading row, so 1 means no records; the body range would then run from
        // row 2 back to row 1.
        if (last > 1) {
            const xl::Range body = sheet.range(2, 1, last, kColumns);
            body.interior().setColor(kWhite);
            body.font().setSize(8);
        }
        sheet.range(1, 1, last, kColumns).setValues(rows);
        sheet.pageSetup().centerHorizontally = true;
        writer.fitColumns(kColumns);
        sheet.select(QStringLiteral("A1:A1"));
        shown = writer.previewEnding(WorkFileName(QStringLiteral("Progress Control Tracking_"), CleanedKey(groupText)));
    });
    return shown;
}

} // namespace quorvel
