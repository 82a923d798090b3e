/*
 * Edits the program's single set of configuration values: the article mask, two user-defined
 * labels and three user group names. The first show loads them into the text boxes, and from then
 * on m_changed records whether anything differs from what was loaded or saved. cmdOK_Click saves
 * through save(), while closeEvent asks about changes still pending. The mask gets extra care:
 * when spare parts exist, typing in it needs the user's consent, and that consent lets save()
 * clear the code ranges that depend on it.
 */
#include "tables/mdiConfiguration.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "app/WriteFailure.h"
#include "platform/db/Error.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "tables/ConfigurationStore.h"
#include "tables/TablesLog.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

mdiConfiguration::mdiConfiguration(QWidget* parent) : QWidget(parent), m_roles(new ui::ButtonRoles(this))
{
    setObjectName(QStringLiteral("mdiConfiguration"));
    setWindowTitle(QStringLiteral("Configuration"));
    Frame1 = ui::frame(this, "Frame1", QStringLiteral("Configuration"));
    txtUserDef5 = ui::textBox(Frame1, "txtUserDef5", 25);
    txtArticlemask = ui::textBox(Frame1, "txtArticlemask", 18);
    txtProgressIndicatorA = ui::textBox(Frame1, "txtProgressIndicatorA", 20);
    txtProgressIndicatorB = ui::textBox(Frame1, "txtProgressIndicatorB", 20);
    txtProgressIndicatorC = ui::textBox(Frame1, "txtProgressIndicatorC", 20);
    txtUserDef4 = ui::textBox(this, "txtUserDef4", 25);
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));

    auto* form = new QFormLayout(Frame1);
    form->addRow(ui::caption(Frame1, QStringLiteral("Advisor Info:"), txtUserDef5), txtUserDef5);
    form->addRow(ui::caption(Frame1, QStringLiteral("&Article edit mask:"), txtArticlemask), txtArticlemask);
    form->addRow(QString(), ui::caption(Frame1, QStringLiteral("AAAAA   -  mask for digits and characters "
                                                               "#####   -  digits only")));
    form->addRow(ui::caption(Frame1, QStringLiteral("User group  A:"), txtProgressIndicatorA), txtProgressIndicatorA);
    form->addRow(ui::caption(Frame1, QStringLiteral("User group B:"), txtProgressIndicatorB), txtProgressIndicatorB);
    form->addRow(ui::caption(Frame1, QStringLiteral("User group C:"), txtProgressIndicatorC), txtProgressIndicatorC);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Frame1, 0, 0);
    layout->addLayout(ui::buttonColumn({cmdOK, cmdCancel}), 0, 1, Qt::AlignTop);
    // Below the window's height: loaded and saved, out of view.
    auto* field1 = new QFormLayout;
    field1->addRow(ui::caption(this, QStringLiteral("F&ield 1:"), txtUserDef4), txtUserDef4);
    layout->addLayout(field1, 1, 0);
    resize(ui::twipsToPixels(5690), ui::twipsToPixels(3800));

    m_roles->setDefaultButton(cmdOK);
    m_roles->setCancelButton(cmdCancel);
    // These boxes are also filled by Form_Load, which therefore lowers the flag as its last step.
    for (ui::TextBox* box :
         {txtArticlemask, txtUserDef4, txtUserDef5, txtProgressIndicatorA, txtProgressIndicatorB, txtProgressIndicatorC})
        connect(box, &ui::TextBox::Change, this, [this] { m_changed = true; });
    connect(txtArticlemask, &ui::TextBox::KeyDown, this, &mdiConfiguration::txtArticlemask_KeyDown);
    CleanOnLeave({txtUserDef5});
    connect(cmdOK, &QPushButton::clicked, this, &mdiConfiguration::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiConfiguration::cmdCancel_Click);
}

void mdiConfiguration::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        // Raised before loading so that a later show event does not overwrite what the user has
        // typed.
        m_loaded = true;
        Form_Load();
    }
}

void mdiConfiguration::Form_Load()
{
    ReportErrors([&] {
        db::Database& db = *cdata().dbCurrent;
        // Without a stored configuration the boxes and m_storedMask stay empty, and the window can
        // still be used to enter one.
        if (const std::optional<ConfigurationValues> values = ReadConfiguration(db)) {
            txtArticlemask->setText(values->articleMask);
            m_storedMask = values->articleMask;
            if (OpenDB(cdata().strDbName, false)) {
                txtUserDef4->setText(values->userDefLabel1);
                txtUserDef5->setText(values->userDefLabel2);
                txtProgressIndicatorA->setText(values->groupA);
                txtProgressIndicatorB->setText(values->groupB);
                txtProgressIndicatorC->setText(values->groupC);
            }
        }
        m_spareParts = AnySparePart(*cdata().dbCurrent);
        txtArticlemask->setToolTip(QStringLiteral("Use this field to set the mask of your article or stock number"
                                                  " e.g.: ##.##.##.###.# or without mask : ##########"));
        m_changed = false;
    });
}

// Runs before the key changes the text. A Yes clears m_spareParts, so the question is not repeated
// for each further key, and records the consent that save() looks at.
void mdiConfiguration::txtArticlemask_KeyDown(int& keyCode, int /*shift*/)
{
    if (!m_spareParts)
        return;
    const QString remembered = txtArticlemask->Text();
    const int answer = ui::MsgBox(QStringLiteral("Spare parts already exist in the database,\n"
                                                 "changing the article mask may corrupt data\n"
                                                 "and lead to the loss of information\n"
                                                 "Do you still want to change the mask ?"),
                                  ui::vbYesNo | ui::vbQuestion);
    if (answer == ui::vbYes) {
        m_spareParts = false;
        m_maskChangeAgreed = true;
        return;
    }
    // A zero key code drops the key, so the mask stays as it was.
    keyCode = 0;
    txtArticlemask->setText(remembered);
}

// Returns true only when the values are stored; otherwise m_changed stays set and the window keeps
// the input. Consent alone does not clear the ranges: if the user agrees, types a new mask and
// then restores the old one, the masks are equal and the ranges stay.
bool mdiConfiguration::save()
{
    // Filled by position, so the order must match the members: mask, label 1, label 2, then groups
    // A, B and C.
    const ConfigurationValues values{txtArticlemask->Text(),        txtUserDef4->Text(),
                                     txtUserDef5->Text(),           txtProgressIndicatorA->Text(),
                                     txtProgressIndicatorB->Text(), txtProgressIndicatorC->Text()};
    // The code ranges follow the mask: they go only when a changed mask is stored.
    const bool clearRanges = m_maskChangeAgreed && values.articleMask != m_storedMask;
    ConfigurationSave result = ConfigurationSave::Saved;
    if (const auto failure = WriteFailure<db::Error>(
            lcTables(), QStringLiteral("An error ocurred while updating the database, please try later"),
            [&] { result = SaveConfiguration(*cdata().dbCurrent, *cdata().wspCurrent, values, clearRanges); })) {
        ui::MsgBox(*failure, ui::vbInformation);
        return false;
    }
    // The write can also end without an error and still report that the values were not saved;
    // that outcome has its own message.
    if (result != ConfigurationSave::Saved) {
        ui::MsgBox(ConfigurationSaveMessage(result), ui::vbInformation);
        return false;
    }
    // The saved mask becomes the new basis for comparison, so saving again with the same mask does
    // not clear the ranges a second time.
    m_storedMask = values.articleMask;
    m_changed = false;
    return true;
}

void mdiConfiguration::cmdOK_Click()
{
    ReportErrors([&] {
        // save() lowers m_changed, so closing after a successful save does not bring up the
        // question in closeEvent.
        if (!m_changed || save())
            ui::UnloadForm(this);
    });
}

void mdiConfiguration::cmdCancel_Click()
{
    // Changes are not dropped here; closeEvent still asks what to do with them.
    ui::UnloadForm(this);
}

void mdiConfiguration::closeEvent(QCloseEvent* event)
{
    if (m_changed) {
        const int answer =
            ui::MsgBox(QStringLiteral("Configuration data has been changed, Do you want to save it ?"),
                       ui::vbYesNoCancel | ui::vbQuestion, QStringLiteral("Quorvel"));
        // Ignoring the event keeps the window open with the changes still pending.
        if (answer == ui::vbCancel) {
            event->ignore();
            return;
        }
        if (answer == ui::vbYes)
            ReportErrors([&] { save(); });
        // With the question answered, a second close event does not ask again.
        m_changed = false;
    }
    QWidget::closeEvent(event);
}

} // namespace quorvel
