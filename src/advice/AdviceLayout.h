#pragma once

#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QSize>

namespace quorvel {
class Anchors;
class mdiSpAdvice;
namespace ui {
class FlexGrid;
}
} // namespace quorvel

// Placing the controls of the advice windows in twips within their parents, as their designs give the
// positions, and the advice screen's design itself.
namespace quorvel::layout {

// A control at its place, never lower than its text needs (a button narrower than its caption grows
// to the left).
template <class Control>
Control* at(Control* control, int left, int top, int width, int height = 315)
{
    ui::placeTwips(control, left, top, width, height);
    return control;
}

inline QGroupBox* frame(QWidget* parent, const char* name, const QString& title, int left, int top, int width,
                        int height)
{
    return at(ui::frame(parent, name, title), left, top, width, height);
}

// A caption at its place, wider than the design where its text needs it.
inline QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width, QWidget* buddy = nullptr)
{
    QLabel* label = at(ui::caption(parent, text, buddy), left, top, width, 255);
    ui::fitCaption(label);
    return label;
}

// The heading of a column of boxes, centred above the box at the design's top: headings of columns
// side by side stand as far apart as their boxes' middles allow.
QLabel* columnCaption(QWidget* parent, const QString& text, int top, const QWidget* box);

inline QLabel* valueLabel(QWidget* parent, const char* name, int left, int top, int width)
{
    return at(ui::valueLabel(parent, name), left, top - 15, width, 285);
}

// The advice screen: places its frames, boxes and buttons where its design has them, with their
// captions; the manufacturers' names show whole as long as their columns hold them, the frames on the
// right and the window growing for them. Returns the pixels the window is wider than its design.
int placeAdviceScreen(mdiSpAdvice& screen);
// The screen's size when made, and when it loads (its frame included), for the extra width.
QSize adviceScreenSize(int extraWidth);
QSize adviceScreenLoadSize(int extraWidth);
// From the design size on, the tree and the grids take the extra height and the tree the extra width;
// the right-hand frames and the buttons move with the window's right and bottom edges.
void anchorAdviceScreen(Anchors& anchors, mdiSpAdvice& screen);
// The columns of the grid of pieces installed per equipment, with their headers.
void formatSupplierGrid(ui::FlexGrid& grid);

} // namespace quorvel::layout
