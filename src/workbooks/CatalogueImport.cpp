#include "workbooks/CatalogueImport.h"

#include "app/CApplication.h"
#include "app/ImportRun.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/xl/Workbook.h"
#include "workbooks/CatalogueImportStore.h"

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
void CheckCatalogue(ImportRun& run, const xl::Worksheet& sheet)
{
    if (!IsCatalogueHeader(sheet)) {
        run.log().print(QStringLiteral("Import file is corrupt"));
        run.log().printWithTime(QStringLiteral("Damaged import file"));
        run.stop(QStringLiteral("The import file is corrupt."), ui::vbExclamation);
    }
    const std::vector<CatalogueProblem> problems = CheckCatalogueFile(sheet);
    if (!problems.empty()) {
        for (const CatalogueProblem& problem : problems)
            run.log().print(problem.logLine);
        run.progress().close();
        run.stop(problems.front().message, ui::vbExclamation);
    }
}

void ImportCatalogue(ImportRun& run, const QString& fileName)
{
    ui::DoEvents();
    CApplication& app = cdata();
    db::Database& database = *app.dbCurrent;
    const CatalogueCodes codes = ReadCatalogueCodes(database);
    const std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(fileName);
    const xl::Worksheet& sheet = book->worksheet(1);
    CheckCatalogue(run, sheet);
    ui::DoEvents();

    // A kill loses at most the open batch.
    ImportBatches batches(*app.wspCurrent, 100);
    const qint32 lastRow = CatalogueLastRow(sheet);
    for (qint32 line = 1;; ++line) {
        // The rows imported so far; shown also when a row stops the run.
        run.showRead(line - 1 - run.refused());
        if (CatalogueSheetRow(line) > lastRow)
            break;
        CatalogueRow row = ReadCatalogueRow(sheet, line);
        const QStringList faults = ValidateCatalogueRow(row, codes);
        if (!faults.isEmpty()) {
            run.refuse(faults);
            continue;
        }
        batches.row([&] { WriteCatalogueRow(database, row, run.log()); });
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
