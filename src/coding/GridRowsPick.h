#pragma once

#include "tables/Tables.h"

namespace quorvel {

namespace ui {
class FlexGrid;
} // namespace ui

// A pick from the manufacturer list or the object types that writes its code and text into the cells
// codeCol and textCol of every grid row whose keyCol cell equals row's; its restore puts back what row
// held in those two cells when the pick was made.
AbbreviationPick PickIntoGridRows(ui::FlexGrid* grid, int row, int keyCol, int codeCol, int textCol);

} // namespace quorvel
