/*
 * Replaces one drawing number with another on the spare-part lines of a SPIR or of one equipment.
 * SetDrawNo stores the old number and runs Form_Load, which takes the current selection from the
 * overview context and shows the window. Each option button rebuilds the prompt for its scope, and
 * OK looks the lines up again before it updates them one by one. Prompt, duplicate question and
 * update all go through lookUp, so they agree on which lines a scope covers.
 */
#include "spareparts/frmDrawNo.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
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
#include "spareparts/DrawNoStore.h"
#include "spareparts/OverviewContext.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace quorvel {

namespace {

// Places in twips. The prompt's normal height holds two lines; a longer prompt pushes the box, the
// buttons and the window's bottom down by its extra height.
constexpr int FormWidth = 7200;
constexpr int FormHeight = 3555;
constexpr int PromptTop = 1440;
constexpr int PromptHeight = 390;
constexpr int BoxTop = 2040;
constexpr int ButtonTop = 2520;
constexpr int Margin = 240;
constexpr int ButtonWidth = 1215;

} // namespace

void OpenDrawNoChange(const QString& drawNo)
{
    auto* form = qobject_cast<frmDrawNo*>(ui::findForm(QStringLiteral("frmDrawNo")));
    if (!form)
        form = new frmDrawNo;
    // This also shows the window. One that is already open is loaded again, with the new number
    // and the selection as it is now.
    form->SetDrawNo(drawNo);
}

frmDrawNo::frmDrawNo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDrawNo"));
    OptSpir = ui::named<QRadioButton>(
        this, "OptSpir", QStringLiteral("Update this drawing number for all spare parts within this Spir."));
    OptSpir->setChecked(true);
    OptEquip = ui::named<QRadioButton>(
        this, "OptEquip", QStringLiteral("Update this drawing number for all spare parts within this equipment."));
    lblDrawNo = ui::label(this, "lblDrawNo");
    lblDrawNo->setWordWrap(true);
    lblDrawNo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtSPDrawNo = ui::textBox(this, "txtSPDrawNo", 30);
    ui::showLongestValues({txtSPDrawNo});
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    // Neither Enter nor Escape presses a button: the numbers are replaced with OK only.
    new ui::ButtonRoles(this);

    // The window is as wide as its design, or as its longest option needs.
    m_innerWidth = FormWidth - 2 * Margin - 120;
    // Starts from 7200 - 480 - 120 = 6600 twips and grows to the longer option text plus 15.
    for (QRadioButton* option : {OptSpir, OptEquip})
        m_innerWidth = std::max(m_innerWidth, ui::pixelsToTwips(ui::widthToShow(option, option->text())) + 15);
    ui::moveTwips(OptSpir, Margin, 240, m_innerWidth, 315);
    ui::moveTwips(OptEquip, Margin, 600, m_innerWidth, 315);
    ui::moveTwips(lblDrawNo, Margin, PromptTop, m_innerWidth, PromptHeight);
    // Needs m_innerWidth and the prompt label's font, so it follows both.
    placeBelowPrompt(0);
    ui::setTabOrder({OptSpir, OptEquip, txtSPDrawNo, cmdOK, cmdCancel});

    // setChecked does not emit clicked, so the code that presets an option has to build the prompt
    // itself.
    connect(OptSpir, &QRadioButton::clicked, this, &frmDrawNo::OptSpir_Click);
    connect(OptEquip, &QRadioButton::clicked, this, &frmDrawNo::OptEquip_Click);
    connect(txtSPDrawNo, &ui::TextBox::LostFocus, this, &frmDrawNo::txtSPDrawNo_LostFocus);
    connect(cmdOK, &QPushButton::clicked, this, &frmDrawNo::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDrawNo::cmdCancel_Click);
}

// The height of two text lines in the label's present font, but at least the 390 twips of the
// design.
int frmDrawNo::normalPromptHeight() const
{
    return std::max(PromptHeight, ui::pixelsToTwips(2 * lblDrawNo->fontMetrics().lineSpacing()));
}

// Takes the prompt's height beyond normalPromptHeight and adds what the font itself needs beyond
// the design. With two lines of 450 twips and 200 extra, down is 60 + 200 = 260: the box goes to
// 2300, the buttons to 2780 and the window's height to 3815. The extra is remembered so that
// Form_Load can repeat the placing.
void frmDrawNo::placeBelowPrompt(int extraTwips)
{
    // A font taller than the one the places were made for moves everything below the prompt too.
    m_extraTwips = extraTwips;
    const int down = normalPromptHeight() - PromptHeight + extraTwips;
    const int width = m_innerWidth + 2 * Margin + 120;
    ui::placeTwips(txtSPDrawNo, Margin, BoxTop + down, 3600, 315);
    // At the design width of 7200, OK runs from 4290 to 5505 and Cancel from 5625 to 6840, which
    // leaves a gap of 120.
    ui::placeTwips(cmdOK, width - Margin - 2 * ButtonWidth - 240, ButtonTop + down, ButtonWidth, 375);
    ui::placeTwips(cmdCancel, width - Margin - ButtonWidth - 120, ButtonTop + down, ButtonWidth, 375);
    OuterWindow(this)->resize(ui::twipsToPixels(width), ui::twipsToPixels(FormHeight + down));
}

void frmDrawNo::SetDrawNo(const QString& drawNo)
{
    // Must be set before Form_Load, whose prompt looks up the lines with this number.
    m_oldDrawNo = drawNo;
    setWindowTitle(QStringLiteral("Alter Drawing Number ") + drawNo + QStringLiteral("."));
    Form_Load();
}

void frmDrawNo::Form_Load()
{
    ReportErrors([&] {
        const OverviewContext context = ReadOverviewContext();
        m_spirId = context.spirId;
        m_spirText = context.spirText;
        m_equipIds = context.equipIds;
        m_equipTexts = context.equipTexts;
        // Past this check there is at least one equipment, which the equipment scope relies on
        // when it takes the first entry.
        if (m_equipIds.isEmpty()) {
            ui::MsgBox(NoEquipmentSelectedMessage, ui::vbCritical);
            // A window the forms registry does not find is deleted instead of closed. deleteLater
            // waits for the event loop, so SetDrawNo, still running on this object, can return
            // first.
            if (ui::findForm(objectName()) == this)
                close();
            else
                deleteLater();
            return;
        }
        ShowMdiChild(this);
        // The window's frame, made on showing, takes the window's size.
        placeBelowPrompt(m_extraTwips);
        // Each load starts in the SPIR scope, whatever was chosen before in a reused window.
        OptSpir->setChecked(true);
        BuildDrawNoPrompt(true);
        // A number typed at once is the new number.
        txtSPDrawNo->setFocus();
    });
}

// The equipment scope covers the first selected equipment only, even when several are selected.
DrawNoLookUp frmDrawNo::lookUp(bool spirScope, const QString& drawNo) const
{
    return spirScope ? GetSpirDrawNoParts(m_spirId, drawNo)
                     : GetEquipDrawNoParts(m_spirId, m_equipIds.value(0), drawNo);
}

void frmDrawNo::BuildDrawNoPrompt(bool spirScope)
{
    // Counts the lines that OK would change in this scope if it were pressed now.
    const qsizetype count = DrawNoLines(*cdata().dbCurrent, lookUp(spirScope, m_oldDrawNo)).size();
    if (count == 0) {
        ui::MsgBox(QStringLiteral("Drawing number ") + m_oldDrawNo + QStringLiteral(" not found in the database."),
                   ui::vbCritical);
        return;
    }
    const QString scope = spirScope ? QStringLiteral("Spir '") + m_spirText + u'\''
                                    : QStringLiteral("Equipment '") + m_equipTexts.value(0) + u'\'';
    if (count == 1)
        lblDrawNo->setText(QStringLiteral("Alter drawing number ") + m_oldDrawNo +
                           QStringLiteral(" of the selected spare part in ") + scope + QStringLiteral(" into:"));
    else
        lblDrawNo->setText(QStringLiteral("Alter the drawing number of all ") + QString::number(count) +
                           QStringLiteral(" spare parts in ") + scope + QStringLiteral(" that have drawing number ") +
                           m_oldDrawNo + QStringLiteral(" into:"));
    // The prompt's height follows its text.
    const int height = ui::pixelsToTwips(lblDrawNo->heightForWidth(lblDrawNo->width()));
    // The label takes its full height first; only what exceeds the normal height moves the
    // controls below. A prompt of 585 twips against a normal 390 moves them by 195.
    ui::moveTwips(lblDrawNo, Margin, PromptTop, m_innerWidth, height);
    if (height > normalPromptHeight())
        placeBelowPrompt(height - normalPromptHeight());
}

void frmDrawNo::OptSpir_Click()
{
    ReportErrors([&] {
        OptSpir->setChecked(true);
        BuildDrawNoPrompt(true);
        // A number typed at once is the new number.
        txtSPDrawNo->setFocus();
    });
}

void frmDrawNo::OptEquip_Click()
{
    ReportErrors([&] {
        OptEquip->setChecked(true);
        BuildDrawNoPrompt(false);
    });
}

// Cleans the number when the box loses the focus, so the user sees the cleaned text before it is
// used.
void frmDrawNo::txtSPDrawNo_LostFocus()
{
    txtSPDrawNo->setText(CleanText(txtSPDrawNo->Text()));
}

void frmDrawNo::cmdOK_Click()
{
    ReportErrors([&] {
        const QString newDrawNo = txtSPDrawNo->Text();
        // Trimming serves this test only; the number is stored as it stands in the box.
        if (newDrawNo.trimmed().isEmpty()) {
            ui::MsgBox(EnterDrawNoMessage, ui::vbInformation);
            return;
        }
        // The two options exclude each other, so testing one is enough to know the scope.
        const bool spirScope = OptSpir->isChecked();
        // Entering the old number again also brings up the question, since its own lines are
        // counted.
        const qsizetype used = DrawNoLines(*cdata().dbCurrent, lookUp(spirScope, newDrawNo)).size();
        if (used > 0) {
            const QString question =
                (spirScope ? QStringLiteral("This Spir already contains ")
                           : QStringLiteral("This Equipment already contains ")) +
                QString::number(used) + QStringLiteral(" spare part(s) with drawing number ") + newDrawNo +
                QStringLiteral(".") + u'\n' +
                QStringLiteral("Do you still want to use this drawing number for the bulk update?");
            if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion) == ui::vbNo)
                return;
        }
        // The list is fetched once, before the first update, so lines that lose the old number on
        // the way do not disturb the loop.
        for (const qint32 line : DrawNoLines(*cdata().dbCurrent, lookUp(spirScope, m_oldDrawNo))) {
            const bool updated =
                ReportErrorsWith([](int, const QString&) { ui::MsgBox(DrawNoUpdateFailedMessage, ui::vbInformation); },
                                 [&] { UpdateLineDrawNo(*cdata().wspCurrent, line, newDrawNo); });
            // The first failure ends the run with the window still open; the lines after it are
            // not tried.
            if (!updated)
                return;
        }
        // Follows the last update so that the overview reads the new numbers; without a loaded
        // overview there is nothing to redraw.
        if (OverviewWindow* overview = LoadedOverview())
            overview->ShowOverviewDetails();
        close();
    });
}

void frmDrawNo::cmdCancel_Click()
{
    // Nothing is written before OK, so closing has nothing to undo.
    close();
}

} // namespace quorvel
