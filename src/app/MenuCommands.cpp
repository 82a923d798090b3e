#include "app/MenuCommands.h"

#include "app/mdiMainForm.h"

#include <QAction>

#include <stdexcept>

namespace quorvel {

void ConnectMenuCommands(mdiMainForm& mainForm, std::initializer_list<MenuCommand> commands)
{
    for (const MenuCommand& c : commands) {
        if (!mainForm.menuItem(QString::fromLatin1(c.item)))
            throw std::logic_error(std::string("The main menu has no item named ") + c.item);
    }
    for (const MenuCommand& c : commands)
        QObject::connect(mainForm.menuItem(QString::fromLatin1(c.item)), &QAction::triggered, &mainForm, c.handler);
}

} // namespace quorvel
