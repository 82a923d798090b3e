#include "workbooks/CatalogueImport.h"

#include "app/CApplication.h"
#include "app/ImportRun.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/xl/SheetRows.h"
#include "platform/xl/Workbook.h"
#include "workbooks/CatalogueImportStore.h"
#include "workbooks/CatalogueWorkbook.h"

#include <memory>

namespace quorvel {

namespace {

// The number of values differs from the number of destination fields.
constexpr int kWrongNumberOfValues = 3346;

ImportRun::Failure CatalogueFailure(int number, const QString& description)
{
    return {number == kWrongNumberOfValues
                ? QStringLiteral("Import file isn't in the correct format, see helpfile for format")
                : QStringLiteral("Error ") + QString::number(number) + QStringLiteral(": ") + description,
            ui::vbExclamation, QStringLiteral("Damaged import file"), true};
}

// The header and the checks over the whole file; a refusal ends the run.
void CheckCatalogue(ImportRun& run, const CatalogueScan& scan)
{
    if (!scan.isHeader()) {
        run.log().print(QStringLiteral("Import file is corrupt"));
        run.log().printWithTime(QStringLiteral("Damaged import file"));
        run.stop(QStringLiteral("The import file is corrupt."), ui::vbExclamation);
    }
    const std::vector<CatalogueProblem> problems = scan.problems();
    if (!problems.empty()) {
        for (const CatalogueProblem& problem : problems)
            run.log().print(problem.logLine);
        run.progress().close();
        run.stop(problems.front().message, ui::vbExclamation);
    }
}

// Reads the file once: the header, the checks over the whole file and the data rows, which are kept
// until the checks have passed. The rows are read one at a time; a file whose rows are out of order
// is read whole instead.
CatalogueRows ReadCatalogue(ImportRun& run, const QString& fileName)
{
    CatalogueScan scan;
    CatalogueRows rows;
    const auto take = [&](const xl::Worksheet& sheet, int row) {
        if (scan.addRow(sheet, row))
            rows.add(sheet, row - CatalogueFirstRow + 1);
    };
    xl::ReadSheetRows(fileName, take);
    if (!scan.inOrder()) {
        scan = CatalogueScan();
        rows.clear();
        const std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(fileName);
        const xl::Worksheet& sheet = book->worksheet(1);
        for (int row = 1; row <= sheet.lastRow(); ++row)
            take(sheet, row);
    }
    CheckCatalogue(run, scan);
    return rows;
}

void ImportCatalogue(ImportRun& run, const QString& fileName)
{
    ui::DoEvents();
    CApplication& app = cdata();
    db::Database& database = *app.dbCurrent;
    const CatalogueCodes codes = ReadCatalogueCodes(database);
    CatalogueRows rows = ReadCatalogue(run, fileName);
    ui::DoEvents();

    // A kill loses at most the open batch.
    ImportBatches batches(*app.wspCurrent);
    run.showRead(0);
    while (!rows.empty()) {
        CatalogueRow row = rows.takeFirst();
        const QStringList faults = ValidateCatalogueRow(row, codes);
        if (faults.isEmpty())
            batches.row([&] { WriteCatalogueRow(database, row, run.log()); });
        else
            run.refuse(faults);
        // The rows imported so far; shown also when a row stops the run.
        run.showRead(row.line - run.refused());
    }
    batches.commit();
    run.complete();
}

} // namespace

bool StartImportSpareParts(QString& fileName)
{
    ImportRun run(ImportKind::SpareParts, ImportProgress::plain().yielding(), CatalogueFailure);
    run.run(fileName, [&] { ImportCatalogue(run, fileName); });
    return run.completed();
}

} // namespace quorvel
