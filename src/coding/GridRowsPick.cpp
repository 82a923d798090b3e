/*
 * Makes a pair of functions, one that writes a picked code and text and one that puts the old ones
 * back. Both find their rows by key when they run, not by row number.
 */
#include "coding/GridRowsPick.h"

#include "platform/ui/FlexGrid.h"

#include <QPointer>

namespace quorvel {

AbbreviationPick PickIntoGridRows(ui::FlexGrid* grid, int row, int keyCol, int codeCol, int textCol)
{
    const QString key = grid->TextMatrix(row, keyCol);
    const QString savedCode = grid->TextMatrix(row, codeCol);
    const QString savedText = grid->TextMatrix(row, textCol);
    // The functions may be called after the grid is gone; the pointer is then null and they do
    // nothing.
    QPointer<ui::FlexGrid> target(grid);
    auto writeRows = [target, key, keyCol, codeCol, textCol](const QString& code, const QString& text) {
        if (!target)
            return;
        for (int r = target->FixedRows(); r < target->Rows(); ++r) {
            if (target->TextMatrix(r, keyCol) == key) {
                target->setTextMatrix(r, codeCol, code);
                target->setTextMatrix(r, textCol, text);
            }
        }
    };
    return {writeRows, [writeRows, savedCode, savedText] { writeRows(savedCode, savedText); }};
}

} // namespace quorvel
