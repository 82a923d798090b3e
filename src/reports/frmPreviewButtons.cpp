/*
 * Builds the tool window with the buttons of a page preview and turns clicks into numbered Command
 * signals. The constructor creates the controls frame by frame, connects them and finally calls
 * Form_Load for the starting state. The layout is given in twips and converted to pixels. The
 * lower frames always exist and are shown or concealed only by changing the window's height, which
 * also depends on whether the Save button is hidden.
 */
#include "reports/frmPreviewButtons.h"

#include "app/ReportErrors.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

namespace quorvel {

namespace {

constexpr int kWidth = 7850;
// Less caption and borders this leaves 1815 twips, which is above the lower frames at 2040. The
// expanded height leaves 3780, enough for frames that end at 3640.
constexpr int kCollapsedHeight = 2220;
constexpr int kExpandedHeight = 4185;
constexpr int kLowerFramesTop = 2040;
constexpr int kSaveRow = 550;
// The heights above are the window's outer heights; what the window's own area gets is less by its
// caption and borders, so that the collapsed window ends above the lower frames.
constexpr int kCaptionAndBorders = 405;

int clientHeight(int outerTwips)
{
    return ui::twipsToPixels(outerTwips - kCaptionAndBorders);
}

} // namespace

QString GoPageText(const QString& typed, const QString& pagesText)
{
    // Of "12 Pages" only "12" is read; cutting at the blank keeps whatever follows out of the
    // number. With that count "99" becomes "12", while "7" comes back as typed.
    const double pages = runtime::Val(pagesText.section(QLatin1Char(' '), 0, 0));
    const double page = runtime::Val(typed);
    if (page < 1)
        return QStringLiteral("1");
    if (page > pages)
        return runtime::CStr(pages);
    return typed;
}

frmPreviewButtons::frmPreviewButtons(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmPreviewButtons"));
    setWindowTitle(QStringLiteral("Preview Buttons"));
    ImageList1.insert(QStringLiteral("ArrowUp"), style()->standardIcon(QStyle::SP_ArrowUp));
    ImageList1.insert(QStringLiteral("ArrowDown"), style()->standardIcon(QStyle::SP_ArrowDown));
    buildNavigation();
    buildPrinting();
    buildGoPage();
    for (int i = 0; i < cmdPreview.size(); ++i)
        connect(cmdPreview[i], &QPushButton::clicked, this, [this, i] { cmdPreview_Click(i); });
    for (int i = 0; i < OptPrintOptions.size(); ++i)
        connect(OptPrintOptions[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A radio button also reports being switched off. Only the newly chosen one may set
            // the page fields, or the old one could undo its choice.
            if (on)
                OptPrintOptions_Click(i);
        });
    connect(CmdShow, &QPushButton::clicked, this, [this] { ReportErrors([&] { CmdShow_Click(); }); });
    connect(CmdGo, &QPushButton::clicked, this, [this] { ReportErrors([&] { CmdGo_Click(); }); });
    // Comes last because it works on the buttons and options created above.
    Form_Load();
}

void frmPreviewButtons::buildNavigation()
{
    // The position in this list is the command number sent to the owner, so the order must not
    // change.
    static const char* const names[] = {"&First", "Pre&vious", "&Next", "&Last", "&Print", "Close", "&Zoom", "&Save"};
    fraNavigation = ui::frame(this, "fraNavigation", QStringLiteral("Navigation"));
    ui::moveTwips(fraNavigation, 60, 0, 6400, 1500);
    for (int i = 0; i < 8; ++i) {
        // Print, Close and Save belong to the window itself, so their positions count from its
        // corner and not from the Navigation frame's.
        QWidget* owner = (i == 4 || i == 5 || i == 7) ? static_cast<QWidget*>(this) : fraNavigation;
        QPushButton* button = ui::button(owner, "cmdPreview", QString::fromLatin1(names[i]));
        button->setProperty("Index", i);
        cmdPreview << button;
    }
    ui::moveTwips(cmdPreview[6], 120, 300, 1100, 375);
    lblPages = ui::label(fraNavigation, "lblPages", QStringLiteral("Pages"));
    ui::moveTwips(lblPages, 1320, 360, 1500, 255);
    for (int i = 0; i < 4; ++i)
        ui::moveTwips(cmdPreview[i], 120 + i * 1300, 800, 1200, 375);
    CmdShow = ui::button(fraNavigation, "CmdShow", QString());
    ui::moveTwips(CmdShow, 5500, 300, 600, 375);
    // The right-hand column, top down: Close, Print, Save.
    ui::moveTwips(cmdPreview[5], 6600, 100, 1100, 375);
    ui::moveTwips(cmdPreview[4], 6600, 550, 1100, 375);
    ui::moveTwips(cmdPreview[7], 6600, 1000, 1100, 375);
}

void frmPreviewButtons::buildPrinting()
{
    fraPrinting = ui::frame(this, "fraPrinting", QStringLiteral("Printing"));
    ui::moveTwips(fraPrinting, 60, kLowerFramesTop, 4200, 1600);
    static const char* const captions[] = {"&All Pages", "Current Page", "Page &Range"};
    for (int i = 0; i < 3; ++i) {
        auto* option = ui::named<QRadioButton>(fraPrinting, "OptPrintOptions");
        option->setText(QString::fromLatin1(captions[i]));
        option->setProperty("Index", i);
        ui::moveTwips(option, 120, 250 + i * 400, 1800, 300);
        OptPrintOptions << option;
    }
    txtPageFrom = ui::textBox(fraPrinting, "txtPageFrom");
    txtPageTo = ui::textBox(fraPrinting, "txtPageTo");
    Label2 = ui::label(fraPrinting, "Label2", QStringLiteral("from"), txtPageFrom);
    Label1 = ui::label(fraPrinting, "Label1", QStringLiteral("to"), txtPageTo);
    // Page numbers of up to four digits; a box wider than its design pushes what follows it right.
    for (QWidget* page : {txtPageFrom, txtPageTo})
        ui::showCharacters(page, 4);
    // The third option and the two page fields share a row, as the option's top is 250 + 2 * 400 =
    // 1050.
    ui::moveTwips(Label2, 2000, 1070, 500, 255);
    ui::placeTwips(txtPageFrom, 2500, 1050, 500, 300);
    ui::moveTwips(Label1, 3100, 1070, 300, 255);
    ui::placeTwips(txtPageTo, 3450, 1050, 500, 300);
    // Must follow the placing of the first box, whose real right edge it reads. A box of 700 twips
    // instead of 500 moves the label and the second box by about 200; a box of the designed width
    // moves nothing.
    const int shift = std::max(0, txtPageFrom->geometry().right() + ui::twipsToPixels(100) - Label1->x());
    for (QWidget* next : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(txtPageTo)})
        next->move(next->x() + shift, next->y());
}

void frmPreviewButtons::buildGoPage()
{
    fraGoPage = ui::frame(this, "fraGoPage", QStringLiteral("Go Page"));
    ui::moveTwips(fraGoPage, 4400, kLowerFramesTop, 3300, 1600);
    txtGoNthPage = ui::textBox(fraGoPage, "txtGoNthPage");
    lblGoToPage = ui::label(fraGoPage, "lblGoToPage", QStringLiteral("Jump To Page:"), txtGoNthPage);
    CmdGo = ui::button(fraGoPage, "CmdGo", QStringLiteral("&Go"));
    ui::moveTwips(lblGoToPage, 120, 350, 1400, 255);
    ui::showCharacters(txtGoNthPage, 4);
    ui::placeTwips(txtGoNthPage, 1600, 320, 700, 300);
    ui::placeTwips(CmdGo, 1600, 800, 900, 375);
    txtGoNthPage->setText(QStringLiteral("1"));
}

int frmPreviewButtons::saveOffset() const
{
    // isHidden is true only when Save itself was hidden. isVisible would also be false while the
    // window has not been shown yet, as during Form_Load in the constructor.
    return cmdPreview[7]->isHidden() ? kSaveRow : 0;
}

void frmPreviewButtons::setPicture(const QString& key)
{
    // The key is kept beside the icon because an icon cannot be asked which picture it is. An
    // unknown key gives an empty icon.
    m_picture = key;
    CmdShow->setIcon(ImageList1.value(key));
}

void frmPreviewButtons::Form_Load()
{
    resize(ui::twipsToPixels(kWidth), clientHeight(kCollapsedHeight - saveOffset()));
    setPicture(QStringLiteral("ArrowDown"));
    OptPrintOptions[0]->setChecked(true);
    // Called directly as well, because setChecked sends no signal when the option is already
    // chosen, as on a second Form_Load.
    OptPrintOptions_Click(0);
    m_expanded = false;
}

void frmPreviewButtons::Form_Activate()
{
    resize(width(), clientHeight(kCollapsedHeight - saveOffset()));
}

void frmPreviewButtons::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event arrives both on gaining and on losing activation; only the gain counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmPreviewButtons::CmdShow_Click()
{
    if (!m_expanded) {
        // The frames are placed anew at each expansion, since Save may have been hidden in the
        // meantime. Their top is then 2040 - 550 = 1490, and the window loses the same 550.
        for (QGroupBox* frame : {fraPrinting, fraGoPage})
            frame->move(frame->x(), ui::twipsToPixels(kLowerFramesTop - saveOffset()));
        resize(width(), clientHeight(kExpandedHeight - saveOffset()));
        setPicture(QStringLiteral("ArrowUp"));
    } else {
        resize(width(), clientHeight(kCollapsedHeight - saveOffset()));
        setPicture(QStringLiteral("ArrowDown"));
    }
    m_expanded = !m_expanded;
    cmdPreview[5]->setFocus();
}

void frmPreviewButtons::OptPrintOptions_Click(int index)
{
    // Only the third option, Page Range, uses the two page fields.
    const bool range = index == 2;
    txtPageFrom->setEnabled(range);
    txtPageTo->setEnabled(range);
}

void frmPreviewButtons::cmdPreview_Click(int index)
{
    Q_EMIT Command(QString::number(index));
}

void frmPreviewButtons::CmdGo_Click()
{
    // Collapsed, the Go Page frame lies outside the window; its access key still reaches the button.
    if (!m_expanded)
        return;
    // The text is corrected before the signal goes out, since the owner reads the page from this
    // field and not from the signal.
    txtGoNthPage->setText(GoPageText(txtGoNthPage->Text(), lblPages->text()));
    Q_EMIT Command(QStringLiteral("8"));
}

} // namespace quorvel
