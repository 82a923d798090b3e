#pragma once

#include <QString>

namespace quorvel::xl {
class Worksheet;
}

namespace quorvel {

// A cell's value as the imports read it through automation: "" for an empty cell, a number as its
// text (CStr, in the user's form), a date in the user's short date form, an error as "#N/A" and the
// like, a text as it stands.
QString CellText(const xl::Worksheet& sheet, int row, int column);

} // namespace quorvel
