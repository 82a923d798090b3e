#pragma once

#include <QString>

namespace quorvel::ui {
class FlexGrid;
}

namespace quorvel {

// The guards and tag-number rules of the unit grids: row 0 is the header, rows 1 to Rows-1 the units,
// column 1 the serial number and column 2 the tag number.

// The message that the last unit of an equipment cannot be deleted.
void ShowLastSerialMessage();
// True when the overview's unit grid shows exactly one unit; the message that the last unit cannot be
// deleted has then been shown.
bool IsLastSerialRow(const ui::FlexGrid& grid);
// True when the overview's unit grid shows at least one unit.
bool HasSerialRows(const ui::FlexGrid& grid);

// A tag number is valid when it has at least 3 characters after trimming.
bool IsValidTagNumber(const QString& tag);

// Checks every tag number for its length and puts "-" into every blank serial cell. Invalid tags are
// listed in one message whose last line tells that the change is dropped (closingMode 1) or asks for a
// correction (closingMode 2). Leaves the grid's current cell on column 2 of the last row.
bool CheckTagNumbers(ui::FlexGrid& grid, int closingMode);

// Checks that no trimmed tag number of column tagColumn occurs twice (case counts). With duplicates and
// showList the correction list opens on the grid (the overview's unit grid) and its OK accepts them;
// otherwise "ERROR: " + messageText refuses them, or "WARNING: " + messageText lets the user accept
// them with OK. Puts the grid's current cell back where it was.
bool CheckDuplicateTags(ui::FlexGrid& grid, int tagColumn, const QString& messageText, bool isError, bool showList);

} // namespace quorvel
