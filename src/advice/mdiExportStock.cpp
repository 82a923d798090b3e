/*
 * Builds a small form with a SPIR list above an OK and a Cancel button, and keeps it to one
 * window. The static open looks the form up by name and brings it to the front; only when none is
 * found does it have one made and shown as an MDI child.
 */
#include "advice/mdiExportStock.h"

#include "app/MdiChild.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FormsRegistry.h"

#include <QGridLayout>
#include <QPushButton>

namespace quorvel {

mdiExportStock::mdiExportStock(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiExportStock"));
    setWindowTitle(QStringLiteral("Export Stockproposal"));
    cmbSPIR = ui::comboBox(this, "cmbSPIR", ui::ComboBox::DropdownList);
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    auto* layout = new QGridLayout(this);
    ui::FormGrid form(layout);
    form.addRow(QStringLiteral("&Select SPIR:"), cmbSPIR);
    form.place(form.nextRow(), 0, ui::controlRow({cmdOK, cmdCancel}), 2);
    connect(cmdOK, &QPushButton::clicked, this, &mdiExportStock::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiExportStock::cmdCancel_Click);
}

void mdiExportStock::open()
{
    if (QWidget* window = ui::findForm(QStringLiteral("mdiExportStock"))) {
        ui::activateForm(window);
        return;
    }
    // The name must equal the one looked up above, or an open window would not be found again.
    ShowMdiChild(ui::formInstance<mdiExportStock>(QStringLiteral("mdiExportStock"), [] { return new mdiExportStock; }));
}

} // namespace quorvel
