/*
 * Checks the serial and tag numbers in a grid of units and tells the user what is wrong. Row 0 is
 * the heading, so loops start at row 1 and a grid of two rows holds a single unit. A check that
 * has something to tell shows its own message box, and the caller only acts on the returned bool.
 */
#include "records/TagChecks.h"

#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "records/RecordsLog.h"
#include "records/frmDblTag.h"

namespace quorvel {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

void ShowLastSerialMessage()
{
    ui::MsgBox(QStringLiteral("You can not delete last serial equipment number.") + kCrLf +
                   QStringLiteral("If you want to delete this equipment, do following:") + kCrLf +
                   QStringLiteral("Select an equipment in the tree overview (left), press right mouse button "
                                  "and choose 'Delete' option."),
               ui::vbExclamation);
}

// True means that the single unit must stay and that the user has already been told why.
bool IsLastSerialRow(const ui::FlexGrid& grid)
{
    if (grid.Rows() != 2)
        return false;
    ShowLastSerialMessage();
    return true;
}

bool HasSerialRows(const ui::FlexGrid& grid)
{
    return grid.Rows() > 1;
}

bool IsValidTagNumber(const QString& tag)
{
    return runtime::Trim(tag).length() >= 3;
}

// Makes each cell current in turn and does not restore the old position. An empty serial number
// becomes "-" in the grid even when the tag check then fails. closingMode only picks the closing
// sentence of the message, not the result.
bool CheckTagNumbers(ui::FlexGrid& grid, int closingMode)
{
    QString message = QStringLiteral("Tag number(s) must be at least 3 characters long.") + kCrLf;
    bool valid = true;
    // An unreadable grid ends the check with the verdict so far.
    const bool read = IgnoreErrors<runtime::Error>(lcRecords(), [&] {
        for (int row = 1; row < grid.Rows(); ++row) {
            grid.setRow(row);
            grid.setCol(1);
            if (runtime::Trim(grid.Text()).isEmpty())
                grid.setText(QStringLiteral("-"));
            grid.setCol(2);
            if (!IsValidTagNumber(grid.Text())) {
                valid = false;
                message += QStringLiteral("Tag number is incorrect on [Row = %1].").arg(row) + kCrLf;
            }
        }
    });
    if (!read || valid)
        return valid;
    message += kCrLf;
    message += closingMode == 1 ? QStringLiteral("The changes will not be saved!")
                                : QStringLiteral("Please change the incorrect values.");
    ui::MsgBox(message, ui::vbExclamation);
    return false;
}

bool CheckDuplicateTags(ui::FlexGrid& grid, int tagColumn, const QString& messageText, bool isError, bool showList)
{
    bool unique = false;
    const bool checked = ReportErrors([&] {
        const int oldRow = grid.Row();
        const int oldCol = grid.Col();
        grid.setCol(tagColumn);
        QStringList duplicates;
        // A tag enters the list once per match, so three rows with P-100 give six entries. Two
        // blank tags count as equal too.
        for (int i = 1; i < grid.Rows(); ++i) {
            const QString tag = runtime::Trim(grid.TextMatrix(i, tagColumn));
            for (int j = 1; j < grid.Rows(); ++j) {
                if (j != i && runtime::Trim(grid.TextMatrix(j, tagColumn)) == tag)
                    duplicates.append(tag);
            }
        }
        unique = duplicates.isEmpty();
        if (!unique && showList) {
            frmDblTag list(grid);
            list.markDuplicates(duplicates);
            list.exec();
            grid.setFocus();
            // The answer from the list replaces the finding; the grid is not compared again.
            unique = list.blnOK;
        }
        if (!unique) {
            const int answer =
                ui::MsgBox((isError ? QStringLiteral("ERROR: ") : QStringLiteral("WARNING: ")) + messageText,
                           ui::vbOKCancel | ui::vbInformation);
            // With isError the result stays false whatever the answer; a warning is overruled by
            // OK.
            unique = !isError && answer == ui::vbOK;
        }
        grid.setRow(oldRow);
        grid.setCol(oldCol);
    });
    // unique may already be true when a later grid call throws, so checked is needed as well.
    return checked && unique;
}

} // namespace quorvel
