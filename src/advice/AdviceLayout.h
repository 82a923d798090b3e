#pragma once

#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QLabel>

// Placing the controls of the advice windows in twips within their parents, as their designs give the
// positions.
namespace quorvel::layout {

template <class Control>
Control* at(Control* control, int left, int top, int width, int height = 315)
{
    ui::moveTwips(control, left, top, width, height);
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

inline QLabel* valueLabel(QWidget* parent, const char* name, int left, int top, int width)
{
    return at(ui::valueLabel(parent, name), left, top - 15, width, 285);
}

} // namespace quorvel::layout
