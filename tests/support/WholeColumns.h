#pragma once

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

#include <gtest/gtest.h>

namespace quorvel::test {

// Every shown column of the grid is as wide as its texts, header included; with inView the grid also
// shows every column without scrolling sideways.
inline void ExpectWholeColumns(const ui::FlexGrid& grid, bool inView = true)
{
    for (int c = 0; c < grid.Cols(); ++c) {
        if (grid.ColWidth(c) == 0)
            continue;
        for (int r = 0; r < grid.Rows(); ++r) {
            EXPECT_GE(ui::twipsToPixels(grid.ColWidth(c)), grid.fontMetrics().horizontalAdvance(grid.TextMatrix(r, c)))
                << "column " << c << " row " << r << ": " << grid.TextMatrix(r, c).toStdString();
        }
    }
    if (inView) {
        EXPECT_LE(grid.widthForAllCols(), grid.width());
    }
}

} // namespace quorvel::test
