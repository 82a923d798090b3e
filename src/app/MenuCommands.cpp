/*
 * Looks up every named menu item first and connects afterwards, so an unknown name throws while
 * the menu is still unwired.
 */
#include "app/MenuCommands.h"

#include "app/mdiMainForm.h"

#include <QAction>

namespace quorvel {

void ConnectMenuCommands(mdiMainForm& mainForm, std::initializer_list<MenuCommand> commands)
{
    for (const MenuCommand& c : commands)
        mainForm.requireMenuItem(QString::fromLatin1(c.item));
    // With the main window as context object, Qt drops the connections when that window is
    // destroyed.
    for (const MenuCommand& c : commands)
        QObject::connect(mainForm.menuItem(QString::fromLatin1(c.item)), &QAction::triggered, &mainForm, c.handler);
}

} // namespace quorvel
