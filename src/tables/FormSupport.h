#pragma once

#include "platform/ui/Controls.h"

#include <QString>

#include <tuple>

class QGroupBox;
class QPushButton;
class QWidget;

namespace quorvel {

namespace ui {
class FlexGrid;
} // namespace ui

// The list frame of an editor window: Frame1 with ConfigGrid and the buttons cmdAdd, cmdEdit and
// cmdDelete, in that order.
std::tuple<QGroupBox*, ui::FlexGrid*, QPushButton*, QPushButton*, QPushButton*> NewEditorFrame(QWidget* parent,
                                                                                               const QString& caption);

} // namespace quorvel
