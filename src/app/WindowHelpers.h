#pragma once

#include "platform/ui/FormsRegistry.h"

#include <QString>

class QComboBox;
class QObject;
class QWidget;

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

// Sets the window's bDirty to False, by name: a window that tracks unsaved changes declares
// Q_PROPERTY(bool bDirty MEMBER bDirty). A window without it gets the error message.
void ClearDirtyFlag(QObject* form);

// Index of the first entry whose text equals the text exactly (letter case included); -1 when none.
int FindListIndex(const QComboBox* combo, const QString& text);

// The advice state of the sum of four advice scores (added as 16-bit integers): above 1 gives 1
// (stock), -1 to 1 gives 3 (reconsider), below -1 gives 2 (do not stock); 0 after an overflow.
int GetAdviceState(qint16 consumption, qint16 leadTime, qint16 purchaseCost, qint16 penaltyCost);

// The image key of a spare-part line ("SPAREPART_RECEIVED", "SPAREPART_ADVICE", "SPAREPART_REQUISITION"
// or "SPAREPART_ORDER_QUANTITY", with "_DUPLICATE" appended for a duplicate line).
QString GetSparePartImageKey(bool ignoreStatus, bool duplicate, const QString& supplInit,
                             const QString& supplCom, const QString& supplNorm, const QString& orderQuantity,
                             const QString& ordered, bool status);

} // namespace quorvel
