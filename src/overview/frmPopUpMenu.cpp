/*
 * Builds two context menus and wires their actions to the form's command handlers. The constructor
 * makes the menus, names the items and connects their triggers; instance() then hands the form out
 * through the forms registry. The overview window looks actions up by object name, so those names
 * matter as much as the member pointers.
 */
#include "overview/frmPopUpMenu.h"

#include "platform/ui/FormsRegistry.h"

#include <QMenu>

namespace quorvel {

namespace {

// The name set here is what findChild matches in the overview window's menuItem(), so renaming an
// item makes that lookup throw.
QAction* item(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

frmPopUpMenu::frmPopUpMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPopUpMenu"));
    setWindowTitle(QStringLiteral("Menu"));

    mnuTreeViewEdit = new QMenu(QStringLiteral("TreeViewEdit"), this);
    mnuTreeViewEdit->setObjectName(QStringLiteral("mnuTreeViewEdit"));
    // The menu and its action share one name; a search by type tells them apart.
    mnuTreeViewEdit->menuAction()->setObjectName(QStringLiteral("mnuTreeViewEdit"));
    mnuTVAddMenu = mnuTreeViewEdit->addMenu(QStringLiteral("&Add"));
    mnuTVAdd = mnuTVAddMenu->menuAction();
    mnuTVAdd->setObjectName(QStringLiteral("mnuTVAdd"));
    mnuTVAddSpir = item(mnuTVAddMenu, "mnuTVAddSpir", QStringLiteral("&Spir"));
    // Hidden as well as disabled: the right-click table can enable this item, but enabling alone
    // does not show it.
    mnuTVAddSpir->setVisible(false);
    mnuTVAddSpir->setEnabled(false);
    mnuTVAddEquipment = item(mnuTVAddMenu, "mnuTVAddEquipment", QStringLiteral("&Equipment"));
    mnuTVAddSppart = item(mnuTVAddMenu, "mnuTVAddSppart", QStringLiteral("Spare &Part"));
    mnuTVAdvice = item(mnuTVAddMenu, "mnuTVAdvice", QStringLiteral("Ad&vice"));
    mnuTVAdvice->setVisible(false);
    mnuTVAdvice->setEnabled(false);
    mnuTreeViewEdit->addSeparator()->setObjectName(QStringLiteral("separator1"));
    mnuCopySpir = item(mnuTreeViewEdit, "mnuCopySpir", QStringLiteral("Copy &Spir"));
    mnuCopyEquipment = item(mnuTreeViewEdit, "mnuCopyEquipment", QStringLiteral("Copy &Equipment"));
    mnuTreeViewEdit->addSeparator()->setObjectName(QStringLiteral("mnuSeparator2"));
    mnuTVDelete = item(mnuTreeViewEdit, "mnuTVDelete", QStringLiteral("&Delete"));

    mnuSerialEdit = new QMenu(QStringLiteral("SerialEdit"), this);
    mnuSerialEdit->setObjectName(QStringLiteral("mnuSerialEdit"));
    mnuSerialAdd = item(mnuSerialEdit, "mnuSerialAdd", QStringLiteral("&Add"));
    mnuSerialDelete = item(mnuSerialEdit, "mnuSerialDelete", QStringLiteral("&Delete"));

    // The inner lambda drops the checked argument of triggered, as the handlers take none. With
    // the form as context object, the connections end when it is destroyed.
    auto on = [this](QAction* action, void (frmPopUpMenu::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    on(mnuTVAddEquipment, &frmPopUpMenu::mnuTVAddEquipment_Click);
    on(mnuTVAddSppart, &frmPopUpMenu::mnuTVAddSppart_Click);
    on(mnuTVAdvice, &frmPopUpMenu::mnuTVAdvice_Click);
    on(mnuCopySpir, &frmPopUpMenu::mnuCopySpir_Click);
    on(mnuCopyEquipment, &frmPopUpMenu::mnuCopyEquipment_Click);
    on(mnuTVDelete, &frmPopUpMenu::mnuTVDelete_Click);
    on(mnuSerialAdd, &frmPopUpMenu::mnuSerialAdd_Click);
    on(mnuSerialDelete, &frmPopUpMenu::mnuSerialDelete_Click);
}

frmPopUpMenu* frmPopUpMenu::instance()
{
    return ui::formInstance<frmPopUpMenu>(QStringLiteral("frmPopUpMenu"), [] { return new frmPopUpMenu; });
}

} // namespace quorvel
