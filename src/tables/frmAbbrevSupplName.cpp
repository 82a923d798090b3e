/*
 * Shows one of two lists in a grid, the manufacturer names or the object types, and either edits
 * it or hands the clicked row to a caller's callback. OpenAbbreviationList creates the window and
 * InitScreen sets its mode; the first showEvent then runs Form_Load, which fills the grid. In the
 * editing modes a click goes through SelectForm, which lays the one text box over the cell, and
 * losing the focus writes its text back. Edits collect in the grid until cmdSave_Click replaces
 * the stored list, but a changed code goes to RenameAbbrevCode at once.
 */
#include "tables/frmAbbrevSupplName.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace quorvel {

namespace {

// In twips; Form_Load uses it when no height is stored for the list and project.
constexpr int kDefaultHeight = 4455;
// resizeEvent gives the grid the window's height less 1610 twips, so this floor keeps the grid's
// height from going below 0; the frame then still gets 800.
constexpr int kLowestHeight = 1610;

// The editor's copy buffer; it outlives the window, as the user expects of a clipboard.
QString& copyBuffer()
{
    static QString buffer;
    return buffer;
}

struct ModeKey {
    const char* key;
    qint16 mode;
};
// The numbers carry meaning: list() takes 1 to 5 as manufacturers and the rest as object types,
// and isPickMode() exempts only 5 and 6. ObjOverview, 7, is therefore a pick from the object
// types. A new number has to suit both tests.
constexpr ModeKey kModes[] = {{"Company", 1},     {"OrigManuf", 2},   {"CodeSpParts1", 3},
                              {"CodeSpParts2", 4}, {"Main", 5},        {"ObjMain", 6},
                              {"ObjOverview", 7},  {"ObjEquipment", 8}, {"ObjCodeEquip", 9}};

// The comparison is case-sensitive, so "main" finds nothing. InitScreen then keeps its mode, and
// OpenAbbreviationList sees no match with an open window, since an empty optional equals no
// number.
std::optional<qint16> modeOf(const QString& key)
{
    for (const ModeKey& m : kModes)
        if (key == QLatin1String(m.key))
            return m.mode;
    return std::nullopt;
}

} // namespace

frmAbbrevSupplName::frmAbbrevSupplName(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAbbrevSupplName"));
    fraAbbrevSupplName = ui::frame(this, "fraAbbrevSupplName", QStringLiteral("Abbreviated Manufacturer Name Table"));
    MSFlexGrid1 = ui::named<ui::FlexGrid>(this, "MSFlexGrid1");
    txtAbbrevSuppl = ui::textBox(this, "txtAbbrevSuppl", 10);
    txtAbbrevSuppl->hide();
    cmdSave = ui::button(this, "cmdSave", QStringLiteral("OK"));
    cmdClose = ui::button(this, "cmdClose", QStringLiteral("Cancel"));
    cmdEdit = ui::button(this, "cmdEdit", QStringLiteral("Edit"));
    cmdAdd = ui::button(this, "cmdAdd", QStringLiteral("Add"));
    cmdDelete = ui::button(this, "cmdDelete", QStringLiteral("Delete"));
    cmdEdit->hide();

    ui::moveTwips(fraAbbrevSupplName, 240, 120, 10985, 3615);
    ui::moveTwips(MSFlexGrid1, 360, 360, 10755, 3255);
    // Has to follow the two moves above, because it reads the frame's position and corrects the
    // fixed top of 360 twips just given to the grid.
    keepGridBelowTitle();
    int top = 240;
    for (QPushButton* b : {cmdSave, cmdClose, cmdEdit}) {
        ui::moveTwips(b, 11420, top, 1215, 495);
        top += 600;
    }
    ui::moveTwips(cmdAdd, 11420, 2520, 1215, 495);
    ui::moveTwips(cmdDelete, 11420, 3120, 1215, 495);
    resize(ui::twipsToPixels(12885), ui::twipsToPixels(4050));

    connect(MSFlexGrid1, &ui::FlexGrid::Click, this, &frmAbbrevSupplName::MSFlexGrid1_Click);
    // Taking the focus makes an open editor store its text and hide, instead of staying over a
    // cell that has scrolled away.
    connect(MSFlexGrid1, &ui::FlexGrid::Scroll, this, [this] { MSFlexGrid1->setFocus(); });
    connect(txtAbbrevSuppl, &ui::TextBox::KeyDown, this, &frmAbbrevSupplName::txtAbbrevSuppl_KeyDown);
    // Enter stores the cell indirectly: the focus moves to the grid, and the loss of focus does
    // the writing.
    connect(txtAbbrevSuppl, &ui::TextBox::KeyPress, this, [this](int& key) {
        if (key == 13)
            MSFlexGrid1->setFocus();
    });
    connect(txtAbbrevSuppl, &ui::TextBox::LostFocus, this, &frmAbbrevSupplName::txtAbbrevSuppl_LostFocus);
    connect(cmdAdd, &QPushButton::clicked, this, &frmAbbrevSupplName::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmAbbrevSupplName::cmdDelete_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmAbbrevSupplName::cmdEdit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmAbbrevSupplName::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmAbbrevSupplName::cmdClose_Click);
}

// The grid stands in the frame below its title, however high the title's font.
void frmAbbrevSupplName::keepGridBelowTitle()
{
    // Grid and frame share the window as parent, so the frame's y is added to its contents' top,
    // which counts from the frame itself.
    const int top = fraAbbrevSupplName->y() + fraAbbrevSupplName->contentsRect().top();
    if (MSFlexGrid1->y() < top)
        MSFlexGrid1->move(MSFlexGrid1->x(), top);
}

void frmAbbrevSupplName::InitScreen(const QString& key, const AbbreviationPick& pick)
{
    blnChanged = false;
    if (const std::optional<qint16> mode = modeOf(key))
        intMode = *mode;
    m_pick = pick;
}

void frmAbbrevSupplName::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once. Loading again would clear the grid and lose the edits
    // not yet saved.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void frmAbbrevSupplName::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int height = std::max(ui::heightTwips(this), kLowestHeight);
    // Only the heights follow the window; left, top and width are read back and kept. A height of
    // 4050 twips gives the frame 3240 and the grid 2440.
    ui::moveTwips(fraAbbrevSupplName, ui::leftTwips(fraAbbrevSupplName), ui::topTwips(fraAbbrevSupplName),
                  ui::widthTwips(fraAbbrevSupplName), height - 810);
    ui::moveTwips(MSFlexGrid1, ui::leftTwips(MSFlexGrid1), ui::topTwips(MSFlexGrid1), ui::widthTwips(MSFlexGrid1),
                  height - 1610);
}

void frmAbbrevSupplName::Form_Load()
{
    ui::WaitCursor wait;
    ReportErrors([&] {
        intEditMode = 0;
        intCurRow = 0;
        db::Database& db = *cdata().dbCurrent;
        const bool objects = list() == AbbrevList::ObjectTypes;
        if (objects) {
            ui::moveTwips(MSFlexGrid1, 360, 360, 5755, ui::heightTwips(MSFlexGrid1));
            keepGridBelowTitle();
            for (QPushButton* b : {cmdSave, cmdClose, cmdEdit, cmdAdd, cmdDelete})
                ui::moveTwips(b, 6400, ui::topTwips(b));
            ui::moveTwips(fraAbbrevSupplName, 240, 120, 5965, ui::heightTwips(fraAbbrevSupplName));
            fraAbbrevSupplName->setTitle(QStringLiteral("Object Type Table"));
            setWindowTitle(QStringLiteral("Object Types - [") + cdata().strProject + QLatin1Char(']'));
        } else {
            setWindowTitle(QStringLiteral("Abbreviated Manufacturer Names - [") + cdata().strProject +
                           QLatin1Char(']'));
        }
        // The height is looked up by the same list and project code under which saveHeight()
        // stores it, and it is set on the outer window, which is also the one measured there.
        const int height = AbbrevWindowHeight(db, list(), cdata().strProjectCode).value_or(kDefaultHeight);
        OuterWindow(this)->resize(ui::twipsToPixels(objects ? 8440 : 13000), ui::twipsToPixels(height));

        MSFlexGrid1->Clear();
        MSFlexGrid1->setCols(objects ? 2 : 3);
        // Starts with the header and one blank row; the entries are appended after that blank row.
        MSFlexGrid1->setRows(2);
        MSFlexGrid1->setFixedRows(1);
        MSFlexGrid1->setFixedCols(0);
        const QStringList headers = objects ? QStringList{QStringLiteral("Object Type"), QStringLiteral("Object Type Text")}
                                            : QStringList{QStringLiteral("Manufacturer Code"),
                                                          QStringLiteral("Full Manufacturer Name"),
                                                          QStringLiteral("Abbreviated Manufacturer Name")};
        // With object types the loop stops after two headers, so the third width is not read.
        const int widths[] = {1800, objects ? 3600 : 5120, 3500};
        for (int col = 0; col < headers.size(); ++col) {
            MSFlexGrid1->setTextMatrix(0, col, headers[col]);
            MSFlexGrid1->setColWidth(col, widths[col]);
            MSFlexGrid1->setColAlignment(col, ui::FlexGrid::flexAlignLeftCenter);
        }
        for (const QStringList& row : AbbrevListRows(db, list()))
            addRow(row);
        // Drops the blank start row once entries stand behind it: three entries make 5 rows, then
        // 4. An empty list stays at 2 rows and keeps the blank one to type in.
        if (MSFlexGrid1->Rows() > 2)
            MSFlexGrid1->RemoveItem(1);
        txtAbbrevSuppl->hide();
        MSFlexGrid1->setRow(1);
        MSFlexGrid1->setCol(0);

        // Picking needs only OK and Cancel. The editing modes hide Cancel and offer Add and Delete
        // instead.
        for (QPushButton* b : {cmdAdd, cmdDelete, cmdEdit})
            b->setVisible(!isPickMode());
        cmdClose->setVisible(isPickMode());
        cmdEdit->hide();
        // This makes a click in the grid open the editor. In the pick modes the value stays 0, and
        // a click only hands the row to the callback.
        if (!isPickMode())
            intEditMode = 1;
        // Two rows mean the header and a single row, possibly the blank one. cmdAdd_Click enables
        // the button again when there are more.
        cmdDelete->setEnabled(MSFlexGrid1->Rows() != 2);
    });
}

void frmAbbrevSupplName::addRow(const QStringList& cells)
{
    // The cells travel as one string with tabs between the columns, so a tab inside a cell would
    // push the rest one column on.
    MSFlexGrid1->AddItem(cells.join(QLatin1Char('\t')));
}

// Starts below the header and includes blank rows; cmdSave_Click sorts those out before it stores
// the list.
QList<QStringList> frmAbbrevSupplName::gridRows() const
{
    QList<QStringList> rows;
    for (int row = 1; row < MSFlexGrid1->Rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < MSFlexGrid1->Cols(); ++col)
            cells << MSFlexGrid1->TextMatrix(row, col);
        rows << cells;
    }
    return rows;
}

void frmAbbrevSupplName::MSFlexGrid1_Click()
{
    ReportErrors([&] {
        // A click on a data row picks or edits, while one on the header sorts by that column.
        if (MSFlexGrid1->MouseRow() >= MSFlexGrid1->FixedRows()) {
            QCoreApplication::processEvents();
            if (MSFlexGrid1->Col() >= 0 && MSFlexGrid1->Col() <= 2)
                SelectForm(intEditMode == 1);
            return;
        }
        const int col = MSFlexGrid1->MouseCol();
        if (col < 0 || col >= MSFlexGrid1->Cols())
            return;
        MSFlexGrid1->setCol(col);
        // The sort works on the selected rows, so the selection runs from row 1 to the last and
        // leaves the header in place.
        MSFlexGrid1->setRow(1);
        MSFlexGrid1->setRowSel(MSFlexGrid1->Rows() - 1);
        MSFlexGrid1->setSort(ui::FlexGrid::flexSortGenericAscending);
    });
}

// Notes the current cell in intCurRow and intCurCol, which storing and deleting use later, hands
// the row to the callback in a pick mode, and opens the editor only when edit is true.
// cmdSave_Click calls it with false.
void frmAbbrevSupplName::SelectForm(bool edit)
{
    ReportErrors([&] {
        intCurRow = qint16(MSFlexGrid1->Row());
        intCurCol = qint16(MSFlexGrid1->Col());
        if (intCurRow < 1 || intCurRow >= MSFlexGrid1->Rows())
            return;
        // Runs at each click on a row, so the caller's fields change before OK is pressed;
        // cmdClose_Click undoes that. Manufacturers hand back the abbreviated name from column 2,
        // object types their text from column 1.
        if (isPickMode() && m_pick.pick) {
            const QString code = MSFlexGrid1->TextMatrix(intCurRow, 0);
            const QString text = MSFlexGrid1->TextMatrix(intCurRow, list() == AbbrevList::Manufacturers ? 2 : 1);
            m_pick.pick(code, text);
        }
        if (!edit)
            return;
        m_editorOn = true;
        m_oldCode.clear();
        const bool objects = list() == AbbrevList::ObjectTypes;
        int maxLength = 20;
        if (intCurCol == 0) {
            maxLength = 10;
            // In the editing modes the code is remembered before the user can change it, so that
            // the loss of focus can tell a rename from a new entry. A blank row leaves m_oldCode
            // empty and no rename follows.
            if (isPickMode())
                m_editorOn = false;
            else
                m_oldCode = runtime::Trim(CleanText(MSFlexGrid1->TextMatrix(intCurRow, 0)));
        } else if (intCurCol == 1) {
            // Column 1 takes 20 characters for an object type's text and 30 for a full
            // manufacturer name. Column 2, the abbreviated name, keeps the 20 set above.
            maxLength = objects ? 20 : 30;
        }
        txtAbbrevSuppl->setMaxLength(maxLength);
        // The cell's position counts from the grid, but the box is placed in window coordinates,
        // hence the mapping.
        const QPoint cell = MSFlexGrid1->mapTo(this, QPoint(0, 0)) +
                            QPoint(ui::twipsToPixels(MSFlexGrid1->CellLeft()) + 1,
                                   ui::twipsToPixels(MSFlexGrid1->CellTop()) + 1);
        txtAbbrevSuppl->setGeometry(cell.x(), cell.y(), ui::twipsToPixels(MSFlexGrid1->CellWidth()),
                                    ui::twipsToPixels(MSFlexGrid1->CellHeight() + 36));
        txtAbbrevSuppl->setText(CleanText(MSFlexGrid1->TextMatrix(intCurRow, intCurCol)));
        if (m_editorOn) {
            txtAbbrevSuppl->show();
            txtAbbrevSuppl->raise();
            txtAbbrevSuppl->setFocus();
        }
    });
}

void frmAbbrevSupplName::txtAbbrevSuppl_KeyDown(int& keyCode, int /*shift*/)
{
    ReportErrors([&] {
        if (keyCode == 45 || keyCode == 67) {
            copyBuffer() = txtAbbrevSuppl->SelText();
        } else if (keyCode == 86) {
            const QString text = txtAbbrevSuppl->Text();
            const int start = txtAbbrevSuppl->SelStart();
            // Puts the buffer in place of the selection: in "ABCD" with "BC" selected, start is 1
            // and the length 2, so "x" gives "AxD".
            txtAbbrevSuppl->setText(text.left(start) + copyBuffer() + text.mid(start + txtAbbrevSuppl->SelLength()));
            keyCode = 0;
        } else if (keyCode == 13) {
            // The focus has to leave the box first. The text is then stored in the cell at
            // intCurRow before SelectForm moves on to the next row. On the last row Enter stores
            // and stops there.
            MSFlexGrid1->setFocus();
            if (MSFlexGrid1->Row() < MSFlexGrid1->Rows() - 1) {
                MSFlexGrid1->setRow(MSFlexGrid1->Row() + 1);
                SelectForm(intEditMode == 1);
            }
        }
    });
}

void frmAbbrevSupplName::txtAbbrevSuppl_LostFocus()
{
    // A hidden box has nothing to store. Its text was cleared when it was hidden, so going on
    // would blank the current cell.
    if (!txtAbbrevSuppl->isVisible())
        return;
    ReportErrors([&] {
        // Leaving the editor counts as a change even when the text is the same, so OK will write
        // the list again.
        blnChanged = true;
        QString text = txtAbbrevSuppl->Text();
        if (!runtime::Trim(text).isEmpty())
            text = CleanText(text);
        // Holds only for an existing code in column 0 that now reads differently. If the rename is
        // refused, the cell's previous text is taken again and written back below.
        if (!m_oldCode.isEmpty() && text != m_oldCode) {
            if (!RenameAbbrevCode(*cdata().dbCurrent, *cdata().wspCurrent, list(), m_oldCode, text)) {
                ui::MsgBox(QStringLiteral("The code ") + text + QStringLiteral(" is already in use."),
                           ui::vbExclamation);
                text = MSFlexGrid1->TextMatrix(intCurRow, intCurCol);
            }
        }
        MSFlexGrid1->setTextMatrix(intCurRow, intCurCol, text);
        m_oldCode.clear();
        txtAbbrevSuppl->setText(QString());
        txtAbbrevSuppl->hide();
    });
}

void frmAbbrevSupplName::cmdAdd_Click()
{
    ui::WaitCursor wait;
    ReportErrors([&] {
        blnChanged = true;
        // One empty string for each column makes a blank row at the end.
        addRow(QStringList(MSFlexGrid1->Cols()));
        // cmdEdit_Click flips the mode, so it may be called only while editing is off.
        if (intEditMode == 0)
            cmdEdit_Click();
        if (MSFlexGrid1->Rows() > 2)
            cmdDelete->setEnabled(true);
    });
}

void frmAbbrevSupplName::cmdEdit_Click()
{
    intEditMode = intEditMode == 0 ? 1 : 0;
}

void frmAbbrevSupplName::cmdDelete_Click()
{
    ReportErrors([&] {
        blnChanged = true;
        const QString selectFirst = QStringLiteral("Select the item you want to delete.");
        // intCurRow is 0 until a row has been selected, and it can lie past the end after a
        // deletion has shortened the grid.
        if (intCurRow == 0 || intCurRow >= MSFlexGrid1->Rows()) {
            ui::MsgBox(selectFirst, ui::vbOKOnly);
            return;
        }
        const QString code = MSFlexGrid1->TextMatrix(intCurRow, 0);
        // The check's message serves two ends: the reason when the deletion is refused, and
        // otherwise the question to confirm.
        const AbbrevDeleteCheck check = CheckAbbrevDelete(*cdata().dbCurrent, list(), code);
        if (check.refused) {
            ui::MsgBox(check.message, ui::vbExclamation);
            return;
        }
        if (ui::MsgBox(check.message, ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
            return;
        // Only the grid changes here; the stored list follows at OK. A single remaining row goes
        // by cutting the grid back to its header.
        if (MSFlexGrid1->Rows() > 2)
            MSFlexGrid1->RemoveItem(intCurRow);
        else
            MSFlexGrid1->setRows(1);
        if (MSFlexGrid1->Rows() <= 2)
            cmdDelete->setEnabled(false);
    });
}

void frmAbbrevSupplName::cmdSave_Click()
{
    ui::WaitCursor wait;
    ReportErrors([&] {
        // In a pick mode this hands over the current row, so OK works without a further click.
        SelectForm(false);
        // Duplicates stop the save before anything is written, and the window stays open for
        // correction.
        const QStringList duplicates = DuplicateAbbrevCodes(gridRows());
        if (!duplicates.isEmpty()) {
            const QString lead = list() == AbbrevList::Manufacturers
                                     ? QStringLiteral("Table contains (a) duplicate Manufacturer code(s): ")
                                     : QStringLiteral("Table contains (a) duplicate Object Type(s): ");
            ui::MsgBox(lead + duplicates.join(QStringLiteral(", ")) + QLatin1Char('.'), ui::vbOKOnly);
            return;
        }
        if (blnChanged) {
            // Empty rows (the grid's start row, an added row left empty) are no entries of the list.
            QList<QStringList> rows;
            for (const QStringList& row : gridRows())
                if (!row.join(QString()).trimmed().isEmpty())
                    rows << row;
            ReplaceAbbrevList(*cdata().dbCurrent, *cdata().wspCurrent, list(), rows);
        }
        saveHeight();
        closeWindow();
    });
}

void frmAbbrevSupplName::cmdClose_Click()
{
    ReportErrors([&] {
        // Earlier clicks have already changed the caller's fields, so Cancel has to put the old
        // contents back.
        if (isPickMode() && m_pick.restore)
            m_pick.restore();
        saveHeight();
        closeWindow();
    });
}

void frmAbbrevSupplName::saveHeight()
{
    SaveAbbrevWindowHeight(*cdata().dbCurrent, list(), cdata().strProjectCode,
                           ui::heightTwips(OuterWindow(this)));
}

void frmAbbrevSupplName::closeWindow()
{
    ui::UnloadForm(this);
}

// Makes the callbacks for a caller with a type box and a caption. The texts to restore are read
// now, before a pick can change them. Code "P1" with text "Pump" gives the caption "P1 - Pump".
AbbreviationPick ObjectTypeBoxPick(ui::TextBox* box, QLabel* caption, std::function<void()> picked)
{
    // The caller's window can close while the list is open; the guarded pointers then turn null
    // and both callbacks do nothing.
    QPointer<ui::TextBox> typeBox(box);
    QPointer<QLabel> typeCaption(caption);
    const QString savedType = box->Text();
    const QString savedCaption = caption->text();
    AbbreviationPick pick;
    pick.pick = [typeBox, typeCaption, picked](const QString& code, const QString& text) {
        if (!typeBox || !typeCaption)
            return;
        typeBox->setText(CleanText(code));
        typeCaption->setText(CleanText(code + QStringLiteral(" - ") + text));
        if (picked)
            picked();
    };
    pick.restore = [typeBox, typeCaption, savedType, savedCaption] {
        if (!typeBox || !typeCaption)
            return;
        typeBox->setText(savedType);
        typeCaption->setText(savedCaption);
    };
    return pick;
}

// Allows one such window at a time. Returns the new or reactivated window, or null when an open
// one stands in the way.
QWidget* OpenAbbreviationList(const QString& modeKey, const AbbreviationPick& pick)
{
    QWidget* opened = nullptr;
    ReportErrors([&] {
        if (QWidget* loaded = ui::findForm(QStringLiteral("frmAbbrevSupplName"), Qt::CaseSensitive)) {
            auto* open = qobject_cast<frmAbbrevSupplName*>(loaded);
            // An open pick window is not reused even in the same mode, because its callbacks
            // belong to the caller that opened it.
            if (open && modeOf(modeKey) == open->intMode && !open->isPickMode()) {
                ui::activateForm(open);
                opened = open;
                return;
            }
            ui::MsgBox(QStringLiteral("This screen cannot be opened while '") + loaded->windowTitle() +
                           QStringLiteral("' is still open."),
                       ui::vbInformation);
            return;
        }
        auto* window = new frmAbbrevSupplName;
        // Must come before the window is shown, since showing it runs Form_Load, which chooses
        // list, columns and buttons by the mode.
        window->InitScreen(modeKey, pick);
        ShowMdiChild(window);
        opened = window;
    });
    return opened;
}

} // namespace quorvel
