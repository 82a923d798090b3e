/*
 * Turns the rows of a SPIR list workbook into SPIR and company records of the current project. The
 * menu command hands StartImportSpirList to RunImportCommand; it checks a marker cell, then takes
 * each row through ReadSpirListRow, the purchase order check, the description check and a
 * transaction of its own. Cell texts and typed answers both pass through SpirListValue, so they
 * obey the same widths and cleaning. Questions come before the row's transaction opens, so none is
 * held open while the user types.
 */
#include "workbooks/SpirListImport.h"

#include "app/CApplication.h"
#include "app/ImportRun.h"
#include "app/RecordIdentity.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "platform/xl/Workbook.h"
#include "workbooks/SpirListStore.h"

namespace quorvel {

namespace {

// The cell, "-" when it is empty.
QString cellValue(const xl::Worksheet& sheet, qint32 row, int column, int width)
{
    const QString text = CellText(sheet, row, column);
    // Only a truly empty cell becomes "-"; a text that SpirListValue reduces to nothing stays
    // empty, and that is what makes the import ask for a value.
    return text.isEmpty() ? QStringLiteral("-") : SpirListValue(text, width);
}

// An answer typed into an input box, taken as a cell value is.
QString ask(const QString& prompt, const QString& defaultText, int width)
{
    // The import sets the hourglass after each stored row, so the pointer is put back before the
    // user has to type.
    ui::setMousePointer(ui::MousePointer::Default);
    return SpirListValue(ui::InputBox(prompt, QString(), defaultText), width);
}

bool abortImport()
{
    ui::setMousePointer(ui::MousePointer::Default);
    return ui::MsgBox(QStringLiteral("Abort import?"), ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
}

// The row's purchase order once it is accepted: not empty and not used in the project; none when the
// user aborts.
std::optional<QString> acceptedPurchaseOrder(db::Database& database, QString order, const QString& projectCode)
{
    // A typed answer goes round the loop again, so a replacement is checked against the project
    // just as the cell's number was. After an empty answer, No at the abort question leads back to
    // the fill-in prompt.
    for (;;) {
        QString answer;
        if (!order.trimmed().isEmpty()) {
            if (!PurchaseOrderUsed(database, order, projectCode))
                return order;
            answer = ask(QStringLiteral("Purchase order number already exists.\r\nPlease fill in another purchase "
                                        "order number."),
                         order, SpirListPurchaseOrderWidth);
        } else {
            answer = ask(QStringLiteral("Please fill in purchase order number."), order, SpirListPurchaseOrderWidth);
        }
        order = answer;
        if (order.trimmed().isEmpty() && abortImport())
            return std::nullopt;
    }
}

} // namespace

QString SpirListValue(const QString& text, int width)
{
    // The cut comes before the trim, so leading blanks use up width: with width 5, two blanks
    // followed by "ABCDEF" give "ABC".
    QString value = runtime::Trim(runtime::Left(text, width));
    value.replace(QLatin1Char('|'), QLatin1Char(' '));
    return ReplaceText(value, QStringLiteral("@#@#"), QStringLiteral(";"));
}

std::optional<SpirListRow> ReadSpirListRow(const xl::Worksheet& sheet, qint32 row)
{
    if (CellText(sheet, row, 1).isEmpty())
        return std::nullopt;
    return SpirListRow{cellValue(sheet, row, 1, SpirListSupplierWidth),
                       cellValue(sheet, row, 2, SpirListDescriptionWidth),
                       cellValue(sheet, row, 3, SpirListPurchaseOrderWidth)};
}

bool StartImportSpirList(const QString& path)
{
    ImportRun run(ImportKind::SpirList, ImportProgress::plain(), [](int number, const QString& description) {
        return ImportRun::Failure{ErrorMessageIn(QStringLiteral("StartImportSpirList()"), number, description),
                                  ui::vbExclamation, QString(), false};
    });
    run.run(path, [&] {
        const std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(path);
        const xl::Worksheet& sheet = book->worksheet(1);
        if (CellText(sheet, 2, 3) != QLatin1String("Purch Order No")) {
            run.log().print(QStringLiteral("Import file is corrupt"));
            run.log().printWithTime(QStringLiteral("Damaged import file"));
            run.stop(QStringLiteral("The import file is corrupt."), ui::vbExclamation);
        }
        db::Database& database = *cdata().dbCurrent;
        const QString projectCode = cdata().strProjectCode;
        // The first row with an empty A ends the list, even when rows below it are filled.
        for (qint32 r = 5;; ++r) {
            std::optional<SpirListRow> row = ReadSpirListRow(sheet, r);
            if (!row)
                break;
            // Earlier rows are already committed, so an order number repeated further down the
            // sheet counts as used and is asked about.
            const std::optional<QString> order = acceptedPurchaseOrder(database, row->purchaseOrder, projectCode);
            // The code below dereferences order, so it relies on stop not returning.
            if (!order)
                run.stop(QString(), 0);
            if (row->description.isEmpty()) {
                row->description = ask(QStringLiteral("Please fill in the description for the SPIR with Purchase "
                                                      "order: ") +
                                           *order + QLatin1Char(' '),
                                       QString(), SpirListDescriptionWidth);
                if (row->description.isEmpty())
                    row->description = QStringLiteral("-");
            }
            // The row's company and SPIR are stored together or not at all.
            db::TransactionGuard transaction(*cdata().wspCurrent);
            const qint32 companyId = FindOrAddSpirListCompany(database, row->supplier);
            AddSpirListSpir(database, GetNextSpirID(), companyId, row->description, *order, projectCode);
            transaction.commit();
            ui::setMousePointer(ui::MousePointer::Hourglass);
        }
    });
    return run.succeeded();
}

void mnuDataImportEquipment_Click()
{
    RunImportCommand({QStringLiteral("Select import Spir List"), false, ImportFinish::SpirList}, StartImportSpirList);
}

} // namespace quorvel
