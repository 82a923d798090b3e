/*
 * Lets the user type a start and stop page and hands the choice on through the shared cdata()
 * object. The constructor builds the widgets and ends in Form_Load, which shows the stored pages.
 * OK runs both texts through CheckPageRange: a refusal is shown and the dialog stays open, while
 * an accepted range is stored before the dialog is accepted. Cancel stores zeros instead, and
 * maxpage must be set before OK is pressed.
 */
#include "reports/frmPrintOptions.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TextBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <optional>

namespace quorvel {

namespace {

// The page number of a text: 0 for an empty text, none for a text that is no number.
std::optional<double> pageOf(const QString& text)
{
    if (runtime::Trim(text).isEmpty())
        return 0.0;
    if (!runtime::IsNumeric(text))
        return std::nullopt;
    return runtime::CDbl(text);
}

void appendLine(QString& message, const char* line)
{
    // The break goes in front of each line but the first, so the message has no empty line at its
    // start or end.
    if (!message.isEmpty())
        message += QStringLiteral("\r\n");
    message += QString::fromLatin1(line);
}

} // namespace

PageRange CheckPageRange(const QString& startText, const QString& stopText, short maxPage)
{
    PageRange range;
    const std::optional<double> start = pageOf(startText);
    const std::optional<double> stop = pageOf(stopText);
    // The three checks run independently, so one press can report several refusals: start "0" and
    // stop "12" with maxPage 10 give the first two lines.
    if (!start || *start < 1)
        appendLine(range.message, "Startpage invalid");
    if (!stop || *stop < -1 || *stop > maxPage)
        appendLine(range.message, "Stoppage invalid");
    // This also bounds the start from above: it has no test against maxPage itself, but it may not
    // pass a stop that is at most maxPage.
    if (start && stop && *start > *stop)
        appendLine(range.message, "Stoppage is smaller then startpage");
    // No message means that both optionals hold a value and that 1 <= start <= stop <= maxPage, so
    // the dereferences are valid and both numbers fit a short.
    if (range.message.isEmpty()) {
        range.start = short(runtime::CInt(*start));
        range.stop = short(runtime::CInt(*stop));
    }
    return range;
}

frmPrintOptions::frmPrintOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintOptions"));
    setWindowTitle(QStringLiteral("Print Options"));
    txtStartPage = ui::textBox(this, "txtStartPage");
    txtStopPage = ui::textBox(this, "txtStopPage");
    // Page numbers, an Integer each.
    for (QWidget* page : {txtStartPage, txtStopPage})
        ui::showCharacters(page, 6);
    lblStartPagina = ui::label(this, "lblStartPagina", QStringLiteral("Startpage:"), txtStartPage);
    Label1 = ui::label(this, "Label1", QStringLiteral("Stoppage:"), txtStopPage);
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblStartPagina, 0, 0);
    grid->addWidget(txtStartPage, 0, 1);
    grid->addWidget(cmdOK, 0, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(txtStopPage, 1, 1);
    grid->addWidget(cmdCancel, 1, 2);
    connect(cmdOK, &QPushButton::clicked, this, [this] { ReportErrors([&] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { ReportErrors([&] { cmdCancel_Click(); }); });
    // Neither Enter nor Escape answers the dialog: only its buttons do.
    new ui::ButtonRoles(this);
    Form_Load();
}

void frmPrintOptions::Form_Load()
{
    txtStartPage->setText(QString::number(cdata().startpage));
    txtStopPage->setText(QString::number(cdata().stoppage));
}

void frmPrintOptions::cmdOK_Click()
{
    const PageRange range = CheckPageRange(txtStartPage->Text(), txtStopPage->Text(), cdata().maxpage);
    if (!range.message.isEmpty()) {
        ui::MsgBox(range.message, ui::vbExclamation);
        // Returning without accept() keeps the dialog open with the typed texts, and cdata() keeps
        // its former pages.
        return;
    }
    cdata().startpage = range.start;
    cdata().stoppage = range.stop;
    accept();
}

void frmPrintOptions::cmdCancel_Click()
{
    // An accepted start is at least 1, so a startpage of 0 cannot be mistaken for a chosen range.
    cdata().startpage = 0;
    cdata().stoppage = 0;
    reject();
}

} // namespace quorvel
