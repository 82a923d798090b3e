#pragma once

#include "app/TextHelpers.h"
#include "platform/ui/FormsRegistry.h"

#include <QString>

#include <initializer_list>

class QComboBox;
class QObject;
class QWidget;

namespace quorvel::db {
class Recordset;
}
namespace quorvel::ui {
class ComboBox;
class FlexGrid;
class ListView;
class TreeNode;
class TreeView;
class MultiLineTextBox;
class TextBox;
} // namespace quorvel::ui

// Helpers the windows of every subsystem call: centring a window, asking whether a window is loaded,
// clearing a window's unsaved-changes flag, and the rules behind the advice letters and the status icons.
namespace quorvel {

// True when a loaded window has this name, compared without regard to case.
using ui::IsFormLoaded;
// True when a loaded window has exactly this name.
using ui::FormExists;

// Centres the window on the main window when it is neither minimised nor maximised: half the main
// window's outer width and height less half the window's own. An MDI child moves inside the main
// window; a top-level window is placed over it.
void CenterForm(QWidget* form);

// Text boxes that put CleanText of their text back into themselves when they lose the focus.
void CleanOnLeave(std::initializer_list<ui::TextBox*> boxes);
void CleanOnLeave(ui::MultiLineTextBox* box);

// Sets the window's bDirty to False, by name: a window that tracks unsaved changes declares
// Q_PROPERTY(bool bDirty MEMBER bDirty). A window without it gets the error message.
void ClearDirtyFlag(QObject* form);

// Locks (lock true) or unlocks the window's input controls: text boxes and combo boxes get Locked = lock,
// every other control Enabled = not lock; labels, frames and other containers and grids are left alone.
// Unlocking therefore enables every such control, whatever its state was before locking.
void SetControlsLocked(QWidget* form, bool lock);

// Fills the combo box from the recordset: each row an entry showing its second and further fields joined
// by the separator, with the first field (the id) as its item number; "<no item>" (item number 0) first
// when asked. A selectId of 0 becomes the first row's id; the entry with selectId is then selected (the
// first entry when no row has it). An empty recordset leaves the combo box empty and selectId as it was.
// The recordset is left at its end.
void FillCombo(ui::ComboBox* combo, db::Recordset& rs, qint32& selectId, bool addNoItem, const QString& separator);

// Index of the first entry whose text equals the text exactly (letter case included); -1 when none.
int FindListIndex(const QComboBox* combo, const QString& text);

// The advice state of the sum of four advice scores (added as 16-bit integers): above 1 gives 1
// (stock), -1 to 1 gives 3 (reconsider), below -1 gives 2 (do not stock); 0 after an overflow.
int GetAdviceState(qint16 consumption, qint16 leadTime, qint16 purchaseCost, qint16 penaltyCost);

// Writes the letter of the advice state ("Y" for 1, "R" for 3, otherwise "N" with the flag set and "-"
// with it clear) into the grid's current row at the given column, which becomes the current column.
void SetAdviceCell(int state, ui::FlexGrid* grid, int column, bool flag);
// The same into the given column of the list's last item.
void SetAdviceCell(int state, ui::ListView* list, int column, bool flag);

// The image key of a spare-part line ("SPAREPART_RECEIVED", "SPAREPART_ADVICE", "SPAREPART_REQUISITION"
// or "SPAREPART_ORDER_QUANTITY", with "_DUPLICATE" appended for a duplicate line).
QString GetSparePartImageKey(bool ignoreStatus, bool duplicate, const QString& supplInit, const QString& supplCom,
                             const QString& supplNorm, const QString& orderQuantity, const QString& ordered,
                             bool status);

} // namespace quorvel
