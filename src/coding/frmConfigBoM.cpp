/*
 * Lets the user choose a text for each of four title buttons from one shared list of choices and
 * stores the four as a set. The constructor leaves the lists empty, so Form_Load has to run before
 * the form is of use; it fills them and shows the stored settings. OK reads the lists back in the
 * same order, refuses a set that BomButtonsRepeat flags, and otherwise saves and unloads the form,
 * while Cancel unloads without saving.
 */
#include "coding/frmConfigBoM.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "coding/BomTitleButtons.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

frmConfigBoM::frmConfigBoM(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmConfigBoM"));
    setWindowTitle(QStringLiteral("Configuration BoM Title Table"));

    lblTitle = ui::label(this, "lblTitle", QStringLiteral("Set the contents of the 4 buttons of the BoM Title Table:"));
    cmbbutton1 = ui::comboBox(this, "cmbbutton1", ui::ComboBox::Dropdown);
    cmbbutton2 = ui::comboBox(this, "cmbbutton2", ui::ComboBox::Dropdown);
    cmbbutton3 = ui::comboBox(this, "cmbbutton3", ui::ComboBox::Dropdown);
    cmbbutton4 = ui::comboBox(this, "cmbbutton4", ui::ComboBox::Dropdown);
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));

    auto* grid = new QGridLayout;
    ui::FormGrid form(grid);
    int n = 1;
    for (ui::ComboBox* list : {cmbbutton1, cmbbutton2, cmbbutton3, cmbbutton4}) {
        list->setMinimumContentsLength(24);
        form.addRow(QStringLiteral("Text button %1:").arg(n++), list);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(ui::controlRow({cmdOK, cmdCancel}));
    new ui::ButtonRoles(this);

    connect(cmdOK, &QPushButton::clicked, this, &frmConfigBoM::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmConfigBoM::cmdCancel_Click);
    resize(ui::twipsToPixels(4800), ui::twipsToPixels(3810));
}

void frmConfigBoM::Form_Load()
{
    ReportErrors([&] {
        ui::WaitCursor wait;
        const BomButtons stored = ReadBomButtons(*cdata().dbCurrent);
        // Walks the stored settings in step with the lists, so this order must match the one in
        // which cmdOK_Click builds its BomButtons: cmbbutton3 shows stored[2] and is saved as the
        // third entry.
        int i = 0;
        for (ui::ComboBox* list : {cmbbutton1, cmbbutton2, cmbbutton3, cmbbutton4}) {
            // Without this, a second load would add the choices again.
            list->Clear();
            for (const QString& choice : BomButtonChoices())
                list->AddItem(choice);
            const QString setting = stored[i++];
            // A stored "Empty" is shown as a blank field; cmdOK_Click passes a blank on as an
            // empty string.
            list->setText(setting == QLatin1String("Empty") ? QString() : setting);
        }
    });
}

void frmConfigBoM::cmdOK_Click()
{
    ReportErrors([&] {
        ui::WaitCursor wait;
        const BomButtons buttons = {cmbbutton1->Text(), cmbbutton2->Text(), cmbbutton3->Text(), cmbbutton4->Text()};
        if (BomButtonsRepeat(buttons)) {
            // The wait cursor would otherwise last until the lambda ends, so it is lifted while
            // the message is up. The return then leaves the form open with the choices intact.
            wait.normal();
            ui::MsgBox(QStringLiteral("Two buttons cannot have a simular name."), ui::vbInformation);
            return;
        }
        SaveBomButtons(*cdata().dbCurrent, buttons);
        ui::UnloadForm(this);
    });
}

void frmConfigBoM::cmdCancel_Click()
{
    ReportErrors([&] { ui::UnloadForm(this); });
}

} // namespace quorvel
