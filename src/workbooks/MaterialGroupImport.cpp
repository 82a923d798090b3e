/*
 * Loads material groups from a workbook's first sheet into the database in a single pass that asks
 * about conflicts while it runs. The import checks the heading, then reads rows from 5 down until
 * column A is empty and hands each one on for checking and storing. A row passes the length limits
 * first, then its code is looked up: an unknown code is added, a known one gets the new
 * description, after a question if the two texts differ. The run object is shared by all steps and
 * counts the refused rows.
 */
#include "workbooks/MaterialGroupImport.h"

#include "app/CApplication.h"
#include "app/ImportRun.h"
#include "app/TextHelpers.h"
#include "platform/ui/Dialogs.h"
#include "platform/xl/Workbook.h"
#include "workbooks/MasterDataStore.h"

namespace quorvel {

namespace {

constexpr int kMaxCode = 9;
constexpr int kMaxDescription = 20;

QString question(const MaterialGroupRow& row, const QString& stored)
{
    const QString cr = QStringLiteral("\r");
    return QStringLiteral("The following material group is already present in the database with a different "
                          "description:") +
           cr + QStringLiteral("Material group: ") + row.code + cr + cr + QStringLiteral("Current description: ") +
           stored + cr + QStringLiteral("New description    : ") + row.description + cr + cr +
           QStringLiteral("Overwrite the current values with the new values?");
}

// Checks, stores and reports one row.
void importRow(ImportRun& run, OverwriteQuestion& overwrite, const MaterialGroupRow& row, qint32 sheetRow)
{
    // A code without a description is passed over silently: it is not refused, and the loop goes
    // on to the next row.
    if (row.description.isEmpty())
        return;
    const QString r = QString::number(sheetRow);
    // A code of 9 characters passes and one of 10 is refused. Each refusal returns at once, so a
    // row with both texts too long reports only its code and never reaches the database.
    if (row.code.size() > kMaxCode)
        return run.refuse(QStringLiteral("Row ") + r + QStringLiteral(" in import file is corrupt (Length Groupcode > 9)"),
                          ui::vbExclamation,
                          {QStringLiteral("Length Groupcode in row ") + r + QStringLiteral(" > 9 (Groupcode = ") +
                           row.code + QLatin1Char(')')});
    if (row.description.size() > kMaxDescription)
        return run.refuse(
            QStringLiteral("Row ") + r + QStringLiteral(" in import file is corrupt (Length Description > 20)"),
            ui::vbExclamation,
            {QStringLiteral("Length Description  in row ") + r + QStringLiteral(" > 20 (Description = ") +
             row.description + QLatin1Char(')')});
    db::Database& database = *cdata().dbCurrent;
    const std::optional<QString> stored = StoredMaterialGroupDescription(database, row.code);
    if (!stored) {
        run.store(sheetRow, [&] { AddMaterialGroup(database, row.code, row.description); });
        return;
    }
    // The order of the tests decides who gets asked: the question opens only for a non-empty
    // stored text that still differs after trimming. A stored "Pumps " against "Pumps" is written
    // without asking.
    if (stored->isEmpty() || stored->trimmed() == row.description.trimmed() ||
        overwrite.ask(question(row, *stored)))
        run.store(sheetRow, [&] { WriteMaterialGroupDescription(database, row.code, row.description); });
}

} // namespace

std::optional<MaterialGroupRow> ReadMaterialGroupRow(const xl::Worksheet& sheet, qint32 row)
{
    const QString code = CellText(sheet, row, 1);
    if (code.isEmpty())
        return std::nullopt;
    return MaterialGroupRow{CleanText(code), CleanText(CellText(sheet, row, 2))};
}

bool StartImportAdvisorMaterialGroups(const QString& path)
{
    ImportRun run(ImportKind::MaterialGroups, ImportProgress::counting(QStringLiteral("Importing Material Groups")),
                  ImportRun::errorIn("StartImportAdvisorMaterialGroups"));
    run.run(path, [&] {
        const std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(path);
        const xl::Worksheet& sheet = book->worksheet(1);
        if (CellText(sheet, 2, 1) != QLatin1String("Prod/Serv Code"))
            run.stop(QStringLiteral("Row 0 in import file is corrupt (wrong header)"), ui::vbExclamation,
                     {QStringLiteral("Wrong header")});
        OverwriteQuestion overwrite;
        for (qint32 row = 5;; ++row) {
            const std::optional<MaterialGroupRow> read = ReadMaterialGroupRow(sheet, row);
            if (!read)
                break;
            // Refused rows are taken off the number shown: at row 8 with two refusals it is 6.
            run.showRead(row - run.refused());
            importRow(run, overwrite, *read, row);
        }
        run.complete();
    });
    return run.succeeded();
}

void mnuDataImportMaterialGroups_Click()
{
    RunImportCommand({QStringLiteral("Set location for import file"), true, ImportFinish::Refresh,
                      "mnuImportMaterialGroups"},
                     StartImportAdvisorMaterialGroups);
}

} // namespace quorvel
