/*
 * Opens the coding windows as MDI children and places them centred at the top edge. The two coding
 * windows are looked up by form name first, so a second call only activates the open one.
 */
#include "coding/Coding.h"

#include "app/MdiChild.h"
#include "app/WindowHelpers.h"
#include "coding/frmCodeEquip.h"
#include "coding/frmCodeSpParts.h"
#include "coding/frmPartsDesc.h"
#include "platform/ui/FormsRegistry.h"

#include <QWidget>

namespace quorvel {

void ShowSparePartCoding(const QString& articleMask)
{
    if (QWidget* open = ui::findForm(QStringLiteral("frmCodeSpParts"), Qt::CaseSensitive)) {
        ui::activateForm(open);
        return;
    }
    auto* window = new frmCodeSpParts;
    // Loaded before it is shown: when Form_Load returns false, the window is deleted without
    // having appeared.
    if (!window->Form_Load(articleMask)) {
        delete window;
        return;
    }
    ShowMdiChild(window);
    SizeWindowTwips(window, 15360, 4665);
    CenterForm(window);
    // Keeps the horizontal position from CenterForm and only moves the window to the top, so it
    // must come after it.
    OuterWindow(window)->move(OuterWindow(window)->x(), 0);
}

void ShowEquipmentCoding()
{
    if (QWidget* open = ui::findForm(QStringLiteral("frmCodeEquip"), Qt::CaseSensitive)) {
        ui::activateForm(open);
        return;
    }
    auto* window = new frmCodeEquip;
    ShowMdiChild(window);
    SizeWindowTwips(window, 14150, 4640);
    CenterForm(window);
    OuterWindow(window)->move(OuterWindow(window)->x(), 0);
    // Unlike the other two windows, this one is loaded after it is shown and placed.
    window->Form_Load();
}

QString PartsDescriptionCaption()
{
    QWidget* open = ui::findForm(QStringLiteral("frmPartsDesc"), Qt::CaseSensitive);
    return open ? open->windowTitle() : QString();
}

// Creates a new window on each call without looking for an open one; PartsDescriptionCaption tells
// a caller whether one exists.
void ShowPartsDescription(const QString& buttonCaption)
{
    auto* window = new frmPartsDesc;
    if (!window->Form_Load(buttonCaption)) {
        delete window;
        return;
    }
    ShowMdiChild(window);
    SizeWindowTwips(window, 13560 + 2250 + 240 + 180, 6490);
    CenterForm(window);
    OuterWindow(window)->move(OuterWindow(window)->x(), 0);
}

} // namespace quorvel
