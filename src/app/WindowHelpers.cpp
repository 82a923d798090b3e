/*
 * Gives windows shared handling of their controls: placing a form, locking its input, cleaning
 * text when a box is left, filling a combo box and showing spare part advice. Locking walks the
 * widget tree and descends only into containers. GetAdviceState reduces four scores to a state
 * number, and SetAdviceCell turns such a number into a letter in a grid or list. FillCombo starts
 * at the recordset's current row and reads on to its end.
 */
#include "app/WindowHelpers.h"

#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WindowPlacement.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace quorvel {

namespace {

const QString kNoObject = QStringLiteral("Object variable or With block variable not set");
const QString kNoProperty = QStringLiteral("Object doesn't support this property or method");

bool isOverflow(const runtime::Error& error)
{
    return error.number() == runtime::Error::Overflow;
}

// The message of a value that does not fit the 32-bit item number; the fill goes on after it.
void showItemOverflow(const ui::ComboBox* combo, const QString& itemText, const QVariant& value)
{
    ui::MsgBox(QStringLiteral("The value exceeds the maximum allowed for item ") + itemText +
                   QStringLiteral("\r\nOffending value: ") + NullToString(value),
               ui::vbOKOnly, QStringLiteral("Combobox:") + combo->objectName());
}

// The 32-bit number of a value; an overflow shows its message and gives fallback.
qint32 itemNumber(const ui::ComboBox* combo, const QString& itemText, const QVariant& value, qint32 fallback)
{
    try {
        return runtime::CLng(value);
    } catch (const runtime::Error& error) {
        if (!isOverflow(error))
            throw;
        showItemOverflow(combo, itemText, value);
        return fallback;
    }
}

// Containers whose controls count as the window's own: frames, tab pages and layout panels.
bool isContainer(const QWidget* w)
{
    // Plain QWidget and QFrame are compared by exact class: each control derives from QWidget, so
    // a cast would make containers of them all.
    const QMetaObject* meta = w->metaObject();
    return qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w) ||
           qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QSplitter*>(w) ||
           qobject_cast<const QScrollArea*>(w) || meta == &QWidget::staticMetaObject ||
           meta == &QFrame::staticMetaObject;
}

void lockControl(QWidget* w, bool lock)
{
    if (qobject_cast<QLabel*>(w) || qobject_cast<ui::FlexGrid*>(w) || isContainer(w))
        return;
    // The first match decides, so the order counts: a MaskEdBox is disabled even if it is also a
    // line edit, and ui::ComboBox is tried before the general QComboBox.
    if (qobject_cast<ui::MaskEdBox*>(w)) {
        w->setEnabled(!lock);
    } else if (auto* box = qobject_cast<QLineEdit*>(w)) {
        box->setReadOnly(lock);
    } else if (auto* box = qobject_cast<QTextEdit*>(w)) {
        box->setReadOnly(lock);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
        box->setReadOnly(lock);
    } else if (auto* combo = qobject_cast<ui::ComboBox*>(w)) {
        combo->setLocked(lock);
    } else if (!qobject_cast<QComboBox*>(w)) { // a combo box without Locked is skipped
        w->setEnabled(!lock);
    }
}

void lockControls(QWidget* parent, bool lock)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        // Qt's own parts of a control are unnamed or named "qt_...".
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            lockControl(w, lock);
        // Asked for unnamed and "qt_" widgets too: a tab widget keeps its pages in an inner
        // stacked widget with such a name, and they would not be reached otherwise.
        if (isContainer(w))
            lockControls(w, lock);
    }
}

// A sum of 5 in GetAdviceState gives state 1 and "Y", 0 gives state 3 and "R", and -4 gives state
// 2, where flag picks "N" or "-". State 0 is treated like 2.
QString adviceLetter(int state, bool flag)
{
    if (state == 1)
        return QStringLiteral("Y");
    if (state == 3)
        return QStringLiteral("R");
    return flag ? QStringLiteral("N") : QStringLiteral("-");
}

} // namespace

void CenterForm(QWidget* form)
{
    if (!form) {
        ShowShortErrorMessage(91, kNoObject);
        return;
    }
    QWidget* main = ui::mainWindow();
    if (!main || main == form)
        return;
    // An MDI child is moved by its frame in the main window's MDI area.
    QWidget* window = form;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        window = frame;
    if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    const QRect outer = main->frameGeometry();
    // With a main window of 1200 by 800 and a form of 400 by 300 this is (400, 250), enough for a
    // child, whose position is relative to its parent. A top-level form also needs the main
    // window's screen position added.
    QPoint place(outer.width() / 2 - window->frameGeometry().width() / 2,
                 outer.height() / 2 - window->frameGeometry().height() / 2);
    if (window->isWindow())
        place += outer.topLeft();
    window->move(place);
}

// Each box is both sender and context, so its connection ends with it and the captured pointer is
// not used after that.
void CleanOnLeave(std::initializer_list<ui::TextBox*> boxes)
{
    for (ui::TextBox* box : boxes)
        QObject::connect(box, &ui::TextBox::LostFocus, box, [box] { box->setText(CleanText(box->Text())); });
}

void CleanOnLeave(ui::MultiLineTextBox* box)
{
    QObject::connect(box, &ui::MultiLineTextBox::LostFocus, box, [box] { box->setText(CleanText(box->Text())); });
}

void ClearDirtyFlag(QObject* form)
{
    if (!form) {
        ShowErrorMessage(91, kNoObject);
        return;
    }
    // setProperty on an undeclared name would quietly add a dynamic property, so the declaration
    // is checked first.
    if (form->metaObject()->indexOfProperty("bDirty") < 0) {
        ShowErrorMessage(438, kNoProperty);
        return;
    }
    form->setProperty("bDirty", false);
}

void SetControlsLocked(QWidget* form, bool lock)
{
    if (form)
        lockControls(form, lock);
}

void FillCombo(ui::ComboBox* combo, db::Recordset& rs, qint32& selectId, bool addNoItem, const QString& separator)
{
    ReportErrors([&] {
        combo->Clear();
        if (rs.eof() || rs.bof())
            return;
        // A selectId of 0 asks for the first row's id and hands it back to the caller. When that
        // id overflows, selectId stays 0 and no entry is selected at the end.
        if (selectId == 0)
            selectId = itemNumber(combo, QString(), rs.field(0), selectId);
        if (addNoItem) {
            combo->AddItem(QStringLiteral("<no item>"));
            combo->setItemData(combo->NewIndex(), 0);
        }
        // Stands when no row has the wanted id, so that entry 0 is selected then.
        int selected = 0;
        while (!rs.eof()) {
            QStringList texts;
            for (int i = 1; i < rs.fieldCount(); ++i)
                texts << NullToString(rs.field(i));
            // A Null field keeps its place: "Pump" and Null joined by " - " give "Pump - ".
            const QString text = texts.join(separator);
            const QVariant id = rs.field(0);
            combo->AddItem(text);
            combo->setItemData(combo->NewIndex(), itemNumber(combo, text, id, 0));
            // Compared as a double, because an id too large for 32 bits would overflow again here;
            // of equal ids the last one is selected.
            if (runtime::CDbl(id) == selectId)
                selected = combo->NewIndex();
            rs.moveNext();
        }
        if (selectId != 0)
            combo->setListIndex(selected);
    });
}

void SetAdviceCell(int state, ui::FlexGrid* grid, int column, bool flag)
{
    grid->setCol(column);
    grid->setText(adviceLetter(state, flag));
}

void SetAdviceCell(int state, ui::ListView* list, int column, bool flag)
{
    // Count serves as the index of the last item, so the row must be added before its advice is
    // set.
    list->Item(list->Count()).setSubItems(column, adviceLetter(state, flag));
}

int FindListIndex(const QComboBox* combo, const QString& text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text)
            return i;
    }
    return -1;
}

int GetAdviceState(qint16 consumption, qint16 leadTime, qint16 purchaseCost, qint16 penaltyCost)
{
    // Added one by one in 16-bit arithmetic, as the scores are 16-bit integers.
    int sum = 0;
    // Each partial sum must fit: 30000 + 10000 - 20000 stops at 40000 with the message and state
    // 0, though the end result would fit.
    for (const qint16 score : {consumption, leadTime, purchaseCost, penaltyCost}) {
        sum += score;
        if (sum < -32768 || sum > 32767) {
            ShowErrorMessage(runtime::Error::Overflow, runtime::Error::standardDescription(runtime::Error::Overflow));
            return 0;
        }
    }
    if (sum > 1)
        return 1;
    if (sum < -1)
        return 2;
    return 3;
}

QString GetSparePartImageKey(bool ignoreStatus, bool duplicate, const QString& supplInit, const QString& supplCom,
                             const QString& supplNorm, const QString& orderQuantity, const QString& ordered,
                             bool status)
{
    const bool filled = !supplNorm.isEmpty() || !supplCom.isEmpty() || !supplInit.isEmpty();
    QString key;
    // With ignoreStatus and one of the three suppl texts filled, an order quantity of "5" and an
    // empty ordered give SPAREPART_ORDER_QUANTITY; "0", or any text in ordered, gives
    // SPAREPART_REQUISITION. An empty quantity is tested earlier, so it does not reach the
    // comparison with 0.
    if (!ignoreStatus)
        key = filled && status ? QStringLiteral("SPAREPART_ADVICE") : QStringLiteral("SPAREPART_RECEIVED");
    else if (!filled)
        key = QStringLiteral("SPAREPART_RECEIVED");
    else if (orderQuantity.isEmpty())
        key = QStringLiteral("SPAREPART_ADVICE");
    else if (!ordered.isEmpty() ||
             runtime::ReadStoredNumber(orderQuantity).value_or(runtime::Val(orderQuantity)) == 0)
        key = QStringLiteral("SPAREPART_REQUISITION");
    else
        key = QStringLiteral("SPAREPART_ORDER_QUANTITY");
    // Doubles the four keys to eight, so an image list needs both forms of each.
    if (duplicate)
        key += QStringLiteral("_DUPLICATE");
    return key;
}

} // namespace quorvel
