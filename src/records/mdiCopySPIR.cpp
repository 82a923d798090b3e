/*
 * Asks for a description and copies one stored SPIR under it. The opener puts a tree key on a new
 * window, loading turns that key into a SPIR id, and OK hands the id, the cleaned description and
 * today's date to CopySpir. The outcome then decides between leaving the window open, reporting a
 * missing source, and refreshing the overview tree with a reminder of the fields to update.
 */
#include "records/mdiCopySPIR.h"

#include "app/CApplication.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "records/Records.h"
#include "records/RecordsForms.h"
#include "records/SpirCopy.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

mdiCopySPIR::mdiCopySPIR(QWidget* parent) : RecordsWindow(parent)
{
    setObjectName(QStringLiteral("mdiCopySPIR"));
    setWindowTitle(QStringLiteral("Copy SPIR"));

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* label = new QLabel(QStringLiteral("De&scription:"), this);
    txtSPIRname = ui::textBox(this, "txtSPIRname", 18);
    txtSPIRname->setBackColor(ui::RequiredFieldColour);
    ui::showLongestValues({txtSPIRname});
    label->setBuddy(txtSPIRname);
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(txtSPIRname, 1);
    row->addSpacing(ui::twipsToPixels(240));
    row->addWidget(cmdOK);
    row->addWidget(cmdCancel);
    layout->addLayout(row);

    connect(cmdOK, &QPushButton::clicked, this, &mdiCopySPIR::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiCopySPIR::cmdCancel_Click);
    connect(txtSPIRname, &ui::TextBox::LostFocus, this, &mdiCopySPIR::txtSPIRname_LostFocus);
    // Neither Enter nor Escape presses a button: the copy starts with OK only.
    new ui::ButtonRoles(this);
    resize(ui::twipsToPixels(5690), ui::twipsToPixels(1910));
}

void mdiCopySPIR::Form_Load()
{
    ReportErrors([&] {
        SizeWindowTwips(this, 5690, 1910);
        db::Database& database = *cdata().dbCurrent;
        // A key that leads to no SPIR gives id 0, and the message then shows an empty name without
        // a lookup.
        m_spirId = SpirOfTreeKey(database, key).value_or(0);
        const QString text = m_spirId ? SpirNodeText(database, m_spirId) : QString();
        lblMessage->setText(QStringLiteral("You are about to copy the SPIR : ") + text + QStringLiteral(".\n") +
                            QStringLiteral("Enter a SPIRdescription for the copy."));
        txtSPIRname->setFocus();
    });
}

void mdiCopySPIR::txtSPIRname_LostFocus()
{
    QString text = txtSPIRname->Text();
    txtSPIRname->setText(CleanText(text));
}

void mdiCopySPIR::cmdCancel_Click()
{
    close();
}

void mdiCopySPIR::cmdOK_Click()
{
    // Message boxes and the tree refresh run other code before the final close, so this guarded
    // pointer tells whether the window still exists by then.
    QPointer<mdiCopySPIR> self(this);
    ReportErrors([&] {
        // OK can be triggered while the box still has the focus, so the text is cleaned here too
        // and the empty test judges the cleaned value.
        txtSPIRname_LostFocus();
        if (txtSPIRname->Text().isEmpty()) {
            ui::MsgBox(CopySpirNoNameMessage, ui::vbInformation);
            txtSPIRname->setFocus();
            return;
        }
        ui::WaitCursor wait;
        const SpirCopyResult result = CopySpir(m_spirId, txtSPIRname->Text(), QDate::currentDate());
        // The window stays open with the typed description, so OK can be pressed again.
        if (result.outcome == SpirCopyOutcome::Failed)
            return;
        // The normal cursor returns before a message box waits for the user.
        wait.normal();
        if (result.outcome == SpirCopyOutcome::SourceMissing) {
            ui::MsgBox(CopySpirGoneMessage, ui::vbInformation);
        } else {
            if (OverviewWindow* overview = LoadedOverview())
                overview->InitSpirTreeView(false);
            ui::MsgBox(CopySpirWarningMessage, ui::vbExclamation);
        }
        // Both a missing source and a finished copy end here and close the window.
        if (self)
            close();
    });
}

void OpenCopySPIR(const QString& key)
{
    // A window that is already open keeps its own key: the key of this second request is dropped.
    if (QWidget* open = ui::findForm(QStringLiteral("mdiCopySPIR"))) {
        ui::activateForm(open);
        return;
    }
    auto* window = new mdiCopySPIR;
    // Form_Load reads the key, so it must be set before the window is shown.
    window->key = key;
    ShowRecordsWindow(window);
}

} // namespace quorvel
