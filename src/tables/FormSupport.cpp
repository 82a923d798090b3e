#include "tables/FormSupport.h"

#include "platform/ui/FlexGrid.h"

#include <QGroupBox>
#include <QPushButton>

namespace quorvel {

std::tuple<QGroupBox*, ui::FlexGrid*, QPushButton*, QPushButton*, QPushButton*> NewEditorFrame(QWidget* parent,
                                                                                               const QString& caption)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new ui::FlexGrid(frame);
    grid->setObjectName(QStringLiteral("ConfigGrid"));
    return {frame, grid, ui::button(frame, "cmdAdd", QStringLiteral("&Add")),
            ui::button(frame, "cmdEdit", QStringLiteral("Ed&it")),
            ui::button(frame, "cmdDelete", QStringLiteral("De&lete"))};
}

void DoubleClickPressesEdit(ui::FlexGrid* grid, QPushButton* cmdEdit)
{
    QObject::connect(grid, &ui::FlexGrid::DblClick, cmdEdit, [cmdEdit] {
        if (cmdEdit->isEnabled())
            cmdEdit->click();
    });
}

} // namespace quorvel
