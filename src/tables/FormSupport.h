#pragma once

#include "platform/ui/Controls.h"

#include <QObject>
#include <QPushButton>
#include <QString>

#include <tuple>

class QGroupBox;
class QWidget;

namespace quorvel {

namespace ui {
class FlexGrid;
} // namespace ui

// The list frame of an editor window: Frame1 with ConfigGrid and the buttons cmdAdd, cmdEdit and
// cmdDelete, in that order.
std::tuple<QGroupBox*, ui::FlexGrid*, QPushButton*, QPushButton*, QPushButton*> NewEditorFrame(QWidget* parent,
                                                                                               const QString& caption);

// Connects the five buttons of an editor window (cmdAdd, cmdEdit, cmdDelete, cmdOK, cmdCancel) to the
// handlers of the same names.
template <class Form>
void ConnectEditorButtons(Form* form)
{
    QObject::connect(form->cmdAdd, &QPushButton::clicked, form, &Form::cmdAdd_Click);
    QObject::connect(form->cmdEdit, &QPushButton::clicked, form, &Form::cmdEdit_Click);
    QObject::connect(form->cmdDelete, &QPushButton::clicked, form, &Form::cmdDelete_Click);
    QObject::connect(form->cmdOK, &QPushButton::clicked, form, &Form::cmdOK_Click);
    QObject::connect(form->cmdCancel, &QPushButton::clicked, form, &Form::cmdCancel_Click);
}

// The window's designed outer size in twips, given to its MDI frame when it is first shown in one (a
// frame otherwise takes the size its layout asks for, or none without a layout). A later call before
// the window shows replaces the size.
void SizeFrameOnFirstShow(QWidget* form, int widthTwips, int heightTwips);

// A double click on the list presses Edit while Edit is enabled.
void DoubleClickPressesEdit(ui::FlexGrid* grid, QPushButton* cmdEdit);

} // namespace quorvel
