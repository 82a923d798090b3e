/*
 * Collects a period and up to three user groups, turns them into a query on the current project
 * and writes the rows found to a sheet. The constructor builds the widgets, then connects them,
 * then lets Form_Load open the database and replace the group captions. The option and check box
 * handlers only change which controls are enabled or filled. The filter itself is read from the
 * controls when OK is pressed, passed to BuildTrackingQuery and TrackingRows, and the result goes
 * to WriteTrackingSheet, whose success closes the window.
 */
#include "reports/frmSPIRTracking.h"

#include "app/CApplication.h"
#include "app/DateHelpers.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WorkbookWriter.h"
#include "platform/db/Database.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/WaitCursor.h"
#include "reports/ProgressTracking.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Serves both as the object name and as the name given to ui::showForm, so the two cannot drift
// apart.
const QString FormName = QStringLiteral("frmSPIRTracking");

// The storage form of a box's date, as a date; null for an empty box or a text that is no date
// (FormatDateYMD has then told the user).
QDate boxDate(const ui::TextBox* box)
{
    // An empty box is answered before FormatDateYMD is asked, so leaving a date out brings no
    // message here. Both cases return a null date; the caller tells them apart by looking at the
    // box's text again.
    if (box->Text().isEmpty())
        return {};
    return QDate::fromString(FormatDateYMD(box->Text()), QStringLiteral("yyyy/MM/dd"));
}

} // namespace

frmSPIRTracking::frmSPIRTracking(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Progress Control Tracking Report"));
    chkNoFilter = ui::checkBox(this, "chkNoFilter", QStringLiteral("No filter applied"));
    // Both build methods must come before the layout and connectHandlers, which use the frames and
    // controls they create.
    buildPeriod();
    buildIndicators();
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkNoFilter);
    layout->addWidget(frmPeriod);
    layout->addWidget(frmIndicators);
    layout->addLayout(buttons);
    // Connected after the first option has been checked in buildPeriod, so building the window
    // runs no click handler.
    connectHandlers();
    Form_Load();
}

void frmSPIRTracking::buildPeriod()
{
    frmPeriod = ui::frame(this, "frmPeriod", QStringLiteral("Period"));
    // The option buttons have no caption of their own; the labels beside them carry the words.
    // Sharing frmPeriod as parent makes Qt treat them as one exclusive pair.
    optBetween = ui::named<QRadioButton>(frmPeriod, "optBetween");
    txtBetween = ui::textBox(frmPeriod, "txtBetween");
    txtAnd = ui::textBox(frmPeriod, "txtAnd");
    Label1 = ui::label(frmPeriod, "Label1", QStringLiteral("Between"), txtBetween);
    Label2 = ui::label(frmPeriod, "Label2", QStringLiteral("and"), txtAnd);
    optBefore = ui::named<QRadioButton>(frmPeriod, "optBefore");
    txtBefore = ui::textBox(frmPeriod, "txtBefore");
    Label3 = ui::label(frmPeriod, "Label3", QStringLiteral("Before"), txtBefore);
    auto* grid = new QGridLayout(frmPeriod);
    grid->addWidget(optBetween, 0, 0);
    grid->addWidget(Label1, 0, 1);
    grid->addWidget(txtBetween, 0, 2);
    grid->addWidget(Label2, 0, 3);
    grid->addWidget(txtAnd, 0, 4);
    grid->addWidget(optBefore, 1, 0);
    grid->addWidget(Label3, 1, 1);
    grid->addWidget(txtBefore, 1, 2);
    optBetween->setChecked(true);
    // Set by hand because optBetween_Click is not connected yet when the option is checked above.
    txtBefore->setEnabled(false);
    // Dates in the user's short form.
    for (QWidget* date : {txtBetween, txtAnd, txtBefore})
        ui::showCharacters(date, 10);
}

void frmSPIRTracking::buildIndicators()
{
    frmIndicators = ui::frame(this, "frmIndicators", QStringLiteral("Users group"));
    chkIndicatorA = ui::checkBox(frmIndicators, "chkIndicatorA", QStringLiteral("Indicator A"));
    chkIndicatorB = ui::checkBox(frmIndicators, "chkIndicatorB", QStringLiteral("Indicator B"));
    chkIndicatorC = ui::checkBox(frmIndicators, "chkIndicatorC", QStringLiteral("Indicator C"));
    auto* column = new QVBoxLayout(frmIndicators);
    for (QCheckBox* box : {chkIndicatorA, chkIndicatorB, chkIndicatorC})
        column->addWidget(box);
}

void frmSPIRTracking::connectHandlers()
{
    connect(chkNoFilter, &QCheckBox::toggled, this, [this] { ReportErrors([&] { chkNoFilter_Click(); }); });
    // toggled is emitted by the button switched off as well as by the one switched on; acting on
    // the latter alone runs one handler per change.
    connect(optBetween, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optBetween_Click();
    });
    connect(optBefore, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optBefore_Click();
    });
    for (ui::TextBox* box : {txtBetween, txtAnd, txtBefore})
        connect(box, &ui::TextBox::LostFocus, this, [this, box] { ReportErrors([&] { dateBox_LostFocus(box); }); });
    // Connected without ReportErrors because cmdOK_Click wraps its own work and needs to reset the
    // cursor before a failure is shown.
    connect(cmdOK, &QPushButton::clicked, this, &frmSPIRTracking::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { ReportErrors([&] { cmdCancel_Click(); }); });
}

void frmSPIRTracking::open()
{
    ui::showForm(FormName, [] { return new frmSPIRTracking; });
}

void frmSPIRTracking::Form_Load()
{
    CApplication& app = cdata();
    // Without a database the window still opens, and the check boxes keep the captions Indicator A
    // to Indicator C.
    if (!OpenDB(app.strDbName, false))
        return;
    // The loop reads entries 0 to 2, so the list must hold at least three labels, in the order of
    // the boxes. An empty label leaves its box's built-in caption.
    const QStringList labels = ProgressControlLabels(*app.dbCurrent);
    const QList<QCheckBox*> boxes{chkIndicatorA, chkIndicatorB, chkIndicatorC};
    for (int i = 0; i < 3; ++i) {
        if (!labels[i].isEmpty())
            boxes[i]->setText(labels[i]);
    }
}

void frmSPIRTracking::chkNoFilter_Click()
{
    const bool filtered = !chkNoFilter->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{frmPeriod, frmIndicators, optBefore, optBetween, txtBefore, txtAnd, txtBetween,
                                         chkIndicatorA, chkIndicatorB, chkIndicatorC, Label1, Label2, Label3})
        control->setEnabled(filtered);
    // Ticking the box goes on to clear the dates and group ticks. They are not remembered, so
    // unticking it later brings back empty boxes.
    if (filtered)
        return;
    for (ui::TextBox* box : {txtBetween, txtAnd, txtBefore})
        box->setText(QString());
    for (QCheckBox* box : {chkIndicatorA, chkIndicatorB, chkIndicatorC})
        box->setChecked(false);
}

void frmSPIRTracking::optBetween_Click()
{
    // Serves both options: optBetween's state alone decides. When optBefore reports itself on, Qt
    // has already switched optBetween off, so optBefore_Click can call this method and get the
    // opposite setting.
    const bool between = optBetween->isChecked();
    txtBetween->setEnabled(between);
    txtAnd->setEnabled(between);
    txtBefore->setEnabled(!between);
}

void frmSPIRTracking::optBefore_Click()
{
    optBetween_Click();
}

void frmSPIRTracking::dateBox_LostFocus(ui::TextBox* box)
{
    const QString text = box->Text();
    // An empty date is allowed while the user moves between boxes; whether the filter can do
    // without it is decided on OK.
    if (text.isEmpty())
        return;
    if (runtime::ReadShortDate(text)) {
        box->setText(CleanText(FormatDateForDisplay(text)));
        return;
    }
    ui::MsgBox(QStringLiteral("Date must be a valid date format"), ui::vbOKOnly);
    // The focus is still moving to another control while this handler runs, so it is taken back
    // afterwards. The refused text stays in the box to be corrected.
    ui::RunLater(box, [box] { box->setFocus(); });
}

void frmSPIRTracking::cmdOK_Click()
{
    ui::WaitCursor wait;
    // These live outside the lambda so that the checks after it can see how far the reading got.
    TrackingFilter filter;
    xl::Table rows;
    TrackingQuery query;
    const bool read = ReportErrorsWith(
        [&](int number, const QString& description) {
            // The wait cursor is taken away before each message, so the user does not answer a box
            // under an hourglass.
            wait.normal();
            ShowWriterFailure(number, description);
        },
        [&] {
            CApplication& app = cdata();
            filter.noFilter = chkNoFilter->isChecked();
            filter.before = optBefore->isChecked();
            // groups and captions belong together by index, 0 for chkIndicatorA up to 2 for
            // chkIndicatorC, so both must be filled in the same order.
            filter.groups[0] = chkIndicatorA->isChecked();
            filter.groups[1] = chkIndicatorB->isChecked();
            filter.groups[2] = chkIndicatorC->isChecked();
            filter.captions = {chkIndicatorA->text(), chkIndicatorB->text(), chkIndicatorC->text()};
            if (!filter.noFilter) {
                // A typed text that is no date stops here; FormatDateYMD has said so.
                // Only the boxes of the chosen option count.
                const QList<std::pair<ui::TextBox*, QDate*>> boxes =
                    filter.before
                        ? QList<std::pair<ui::TextBox*, QDate*>>{{txtBefore, &filter.beforeDate}}
                        : QList<std::pair<ui::TextBox*, QDate*>>{{txtBetween, &filter.from}, {txtAnd, &filter.to}};
                for (auto [box, date] : boxes) {
                    *date = boxDate(box);
                    // An empty box gives a null date and the loop goes on: with txtBetween empty,
                    // filter.from stays null and txtAnd is still read. Only a typed text that
                    // yields no date ends the work.
                    if (!box->Text().isEmpty() && date->isNull())
                        return;
                }
            }
            query = BuildTrackingQuery(filter, app.strProjectCode);
            // Checked before TrackingRows, so a filter that lacks a date never reads the tracking
            // rows.
            if (!query.datesComplete)
                return;
            rows = TrackingRows(*app.dbCurrent, query, ProgressControlLabels(*app.dbCurrent));
        });
    // The failure has already been shown by the handler above.
    if (!read)
        return;
    if (!query.datesComplete) {
        wait.normal();
        ui::MsgBox(QStringLiteral("The between or before-date is empty."), ui::vbInformation);
        return;
    }
    if (rows.isEmpty())
        return;
    // The first row does not count as data: a table of one row holds no SPIR, a table of two rows
    // holds one.
    if (rows.size() < 2) {
        wait.normal();
        ui::MsgBox(QStringLiteral("No data found."), ui::vbInformation);
        return;
    }
    // An empty result leaves the window open with its filter, so the user can press OK again.
    // Unloading is the last step because nothing may use the form after it.
    if (!WriteTrackingSheet(rows, query.groupText).isEmpty())
        ui::UnloadForm(this);
}

void frmSPIRTracking::cmdCancel_Click()
{
    ui::UnloadForm(this);
}

} // namespace quorvel
