/*
 * Collects a Yes or No for each question of an import scan and starts the import with the answers.
 * The scan adds its questions through AddQuestion and ends with InitScreen, which lines the grid
 * rows up with m_questions and notes the file and the kind of import. One pair of check boxes
 * serves all rows: the grid holds the answers as tick text, and the boxes' state reaches it when a
 * click moves to another row or OK is pressed. OK then checks the grid and hands its answers to
 * the import pass.
 */
#include "workbooks/frmImportAbbrevSupName.h"

#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "workbooks/ManufacturerListImport.h"
#include "workbooks/ObjectTypeImport.h"

#include <QApplication>
#include <QEvent>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quorvel {

namespace {

// Serves both as the object name and as the name under which instance() asks for the loaded
// window.
const QString kName = QStringLiteral("frmImportAbbrevSupName");
// What an answer cell shows when it is chosen.
const QString kTick = QString(QChar(0x2714));
constexpr int kYesCol = 2;
constexpr int kNoCol = 3;

} // namespace

frmImportAbbrevSupName::frmImportAbbrevSupName(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kName);
    setAttribute(Qt::WA_QuitOnClose, false);
    buildFrame();
    cmdSave = ui::button(this, "cmdSave", QStringLiteral("OK"));
    cmdSave->setToolTip(QStringLiteral("Save all applied changes "));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    connect(cmdSave, &QPushButton::clicked, this, &frmImportAbbrevSupName::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportAbbrevSupName::cmdCancel_Click);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(FraImportASN, 1);
    layout->addLayout(ui::buttonColumn({cmdSave, cmdCancel}));
    Form_Load();
}

void frmImportAbbrevSupName::buildFrame()
{
    FraImportASN = ui::frame(this, "FraImportASN", QStringLiteral("Import Questions"));
    MSFImportASN = ui::named<ui::FlexGrid>(FraImportASN, "MSFImportASN");
    MSFImportASN->setCols(4);
    MSFImportASN->setRows(2);
    MSFImportASN->setFixedRows(1);
    MSFImportASN->setFixedCols(2);
    MSFImportASN->setWordWrap(true);
    // The question column takes the width the grid has (fitQuestionColumn).
    MSFImportASN->setScrollBars(ui::FlexGrid::flexScrollBarVertical);
    // The boxes lie on the grid's cells and scroll out of sight with them.
    chkYes = ui::checkBox(MSFImportASN->viewport(), "chkYes", QString());
    chkNo = ui::checkBox(MSFImportASN->viewport(), "chkNo", QString());
    ui::onCellClick(MSFImportASN, this, [this] { MSFImportASN_Click(); });
    connect(MSFImportASN, &ui::FlexGrid::Scroll, this, &frmImportAbbrevSupName::MSFImportASN_Scroll);
    // Installed once both boxes exist, since a resize of the viewport leads through
    // fitQuestionColumn to placeBoxes, which uses them.
    MSFImportASN->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(FraImportASN);
    layout->addWidget(MSFImportASN);
}

bool frmImportAbbrevSupName::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MSFImportASN->viewport() && event->type() == QEvent::Resize)
        fitQuestionColumn();
    return QWidget::eventFilter(watched, event);
}

void frmImportAbbrevSupName::fitQuestionColumn()
{
    const int others = MSFImportASN->ColWidth(0) + MSFImportASN->ColWidth(kYesCol) + MSFImportASN->ColWidth(kNoCol);
    // With the widths from Form_Load the other columns take 280 + 450 + 450 = 1180 twips. A usable
    // width of 12000 leaves 10820 for the question; below 4180 the column stays at 3000.
    MSFImportASN->setColWidth(1, std::max(3000, ui::pixelsToTwips(MSFImportASN->viewport()->width() - 2) - others));
    // The Yes and No columns shift with the new width, so the boxes have to follow.
    placeBoxes(intYesRow);
}

frmImportAbbrevSupName* frmImportAbbrevSupName::instance()
{
    return ui::formInstance<frmImportAbbrevSupName>(kName, [] { return new frmImportAbbrevSupName; });
}

void frmImportAbbrevSupName::Form_Load()
{
    ReportErrors([&] {
        ui::WaitCursor wait;
        resize(ui::twipsToPixels(15000), ui::twipsToPixels(6700));
        CenterForm(this);
        move(x(), 0);
        intClickRow = 0;
        intYesCol = kYesCol;
        intYesRow = 1;
        intNoCol = kNoCol;
        intNoRow = 1;
        setWindowTitle(QStringLiteral("Import Questions"));
        setWindowIcon(QApplication::windowIcon());
        const int widths[] = {280, 10800, 450, 450};
        const char* headers[] = {"Nr", "Question", "Yes", "No"};
        for (int c = 0; c < 4; ++c) {
            MSFImportASN->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
            MSFImportASN->setColWidth(c, widths[c]);
        }
        MSFImportASN->setColAlignment(0, ui::FlexGrid::flexAlignLeftCenter);
        MSFImportASN->setColAlignment(1, ui::FlexGrid::flexAlignLeftCenter);
        MSFImportASN->setColAlignment(kYesCol, ui::FlexGrid::flexAlignCenterCenter);
        MSFImportASN->setColAlignment(kNoCol, ui::FlexGrid::flexAlignCenterCenter);
        MSFImportASN->setRowHeight(0, 250);
        MSFImportASN->setRowHeight(1, 1000);
        MSFImportASN->setCol(0);
        placeBoxes(1);
    });
}

void frmImportAbbrevSupName::AddQuestion(const ImportQuestion& question)
{
    // Stored first, so that size() already counts this question and the numbers start at 1.
    m_questions.push_back(question);
    MSFImportASN->AddItem(QString::number(m_questions.size()) + QLatin1Char('\t') + question.text);
    MSFImportASN->setRowHeight(MSFImportASN->Rows() - 1, 1000);
}

void frmImportAbbrevSupName::InitScreen(const QString& strbestandsname, bool blnNoQuestions, bool blnObjectType)
{
    ReportErrors([&] {
        blnQuestions = !blnNoQuestions;
        // Until here the empty start row keeps question 1 in grid row 2; removing it makes grid
        // row = index + 1, on which Answers and the messages of cmdSave_Click rely. Call this
        // once, after the last AddQuestion: a second call could remove a question's row while
        // m_questions keeps the question.
        if (blnQuestions && MSFImportASN->Rows() > 2)
            MSFImportASN->RemoveItem(1);
        strImportFile = strbestandsname;
        blnObjectTypes = blnObjectType;
        placeBoxes(1);
    });
}

bool frmImportAbbrevSupName::CellTicked(int row, int col) const
{
    return MSFImportASN->TextMatrix(row, col) == kTick;
}

ImportAnswers frmImportAbbrevSupName::Answers() const
{
    ImportAnswers answers;
    if (!blnQuestions)
        return answers;
    // Only the Yes cell is read: the check in cmdSave_Click has made sure that exactly one of the
    // two is ticked, so a missing Yes means No. The third question, index 2, is read from grid row
    // 3.
    for (size_t i = 0; i < m_questions.size(); ++i)
        answers.add(m_questions[i].row, m_questions[i].key, CellTicked(int(i) + 1, kYesCol));
    return answers;
}

void frmImportAbbrevSupName::storeBox(const QCheckBox* box, int row, int col)
{
    if (row >= MSFImportASN->FixedRows() && row < MSFImportASN->Rows())
        MSFImportASN->setTextMatrix(row, col, box->isChecked() ? kTick : QString());
}

void frmImportAbbrevSupName::placeBoxes(int row)
{
    if (row < MSFImportASN->FixedRows() || row >= MSFImportASN->Rows())
        return;
    const QPoint viewport = MSFImportASN->viewport()->pos();
    // The boxes are children of the viewport, so the grid position is reduced by the viewport's
    // own offset.
    const int top = ui::twipsToPixels(MSFImportASN->RowPos(row)) - viewport.y();
    const int height = ui::twipsToPixels(MSFImportASN->RowHeight(row));
    for (auto [box, col] : {std::pair{chkYes, kYesCol}, std::pair{chkNo, kNoCol}}) {
        const int left = ui::twipsToPixels(MSFImportASN->ColPos(col)) - viewport.x();
        const int width = ui::twipsToPixels(MSFImportASN->ColWidth(col));
        const QSize size = box->sizeHint();
        // Centres the box in its cell: a box 14 pixels wide in a cell of 30 starts (30 - 14) / 2 =
        // 8 pixels in.
        box->move(left + (width - size.width()) / 2, top + (height - size.height()) / 2);
        box->resize(size);
    }
}

void frmImportAbbrevSupName::MSFImportASN_Click()
{
    ReportErrors([&] {
        intClickRow = MSFImportASN->Row();
        intClickCol = MSFImportASN->Col();
        // Must run before intYesRow and intNoRow change, or the ticks of the row being left are
        // lost. With Yes ticked on row 1, a click on row 3's No cell writes the tick into row 1
        // and moves the boxes to row 3, where they show what its cells hold; the click itself
        // ticks nothing.
        if (intClickRow != intYesRow)
            storeBox(chkYes, intYesRow, intYesCol);
        if (intClickRow != intNoRow)
            storeBox(chkNo, intNoRow, intNoCol);
        chkYes->setChecked(false);
        chkNo->setChecked(false);
        if (intClickCol != kYesCol && intClickCol != kNoCol)
            return;
        intYesRow = intNoRow = intClickRow;
        intYesCol = kYesCol;
        intNoCol = kNoCol;
        placeBoxes(intClickRow);
        chkYes->setChecked(CellTicked(intClickRow, kYesCol));
        chkNo->setChecked(CellTicked(intClickRow, kNoCol));
    });
}

void frmImportAbbrevSupName::MSFImportASN_Scroll()
{
    ReportErrors([&] {
        MSFImportASN->setFocus();
        // The boxes are placed by pixel position, so they are hidden first and come back only when
        // the current row is in view; otherwise they could lie over another row's cells.
        chkYes->hide();
        chkNo->hide();
        const int row = MSFImportASN->Row();
        if (MSFImportASN->RowIsVisible(row)) {
            placeBoxes(row);
            chkYes->show();
            chkNo->show();
        }
    });
}

void frmImportAbbrevSupName::cmdSave_Click()
{
    // The return in the lambda leaves only the lambda, so this flag tells the code after it
    // whether the window may be unloaded.
    bool answered = true;
    ReportErrors([&] {
        ui::WaitCursor wait;
        // The row being answered may have its ticks in the boxes alone, so they go into the grid
        // before it is checked.
        storeBox(chkYes, intYesRow, intYesCol);
        storeBox(chkNo, intNoRow, intNoCol);
        if (blnQuestions) {
            for (int row = 1; row < MSFImportASN->Rows(); ++row) {
                const bool yes = CellTicked(row, kYesCol);
                const bool no = CellTicked(row, kNoCol);
                // Equal means both ticked or neither; exactly one tick passes.
                if (yes == no) {
                    MSFImportASN->setRow(row);
                    wait.normal();
                    ui::MsgBox(QStringLiteral("Question ") + QString::number(row) +
                                   (yes ? QStringLiteral(" has both answers checked, please select only one.")
                                        : QStringLiteral(" has no answer, please select one.")),
                               ui::vbOKOnly);
                    answered = false;
                    return;
                }
            }
        }
        // The pass runs without this window: it is gone whatever becomes of the pass.
        hide();
        const ImportAnswers answers = Answers();
        if (blnObjectTypes)
            ImportObjectTypes(strImportFile, answers);
        else
            ImportAbbrevSupplNames(strImportFile, answers);
    });
    if (answered)
        ui::UnloadForm(this);
}

void frmImportAbbrevSupName::cmdCancel_Click()
{
    ReportErrors([&] {
        // Any reply but No unloads the window. The apply pass is started only from cmdSave_Click,
        // so leaving here applies no answers.
        if (ui::MsgBox(QStringLiteral("Do you want to cancel this operation? No data will be transported to the database."),
                       ui::vbYesNo | ui::vbQuestion) != ui::vbNo)
            ui::UnloadForm(this);
    });
}

} // namespace quorvel
