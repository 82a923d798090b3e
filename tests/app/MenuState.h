#pragma once

#include "app/MainMenu.h"
#include "app/mdiMainForm.h"

#include <gtest/gtest.h>

namespace quorvel::test {

// Every item of the menu tree in the state the start-up outcome gives it; failures name the items.
inline void expectMenuState(const mdiMainForm& form, StartUpState state)
{
    for (const MenuItemDef& def : mainMenuItems()) {
        const QString name = QString::fromLatin1(def.name);
        ASSERT_NE(form.menuItem(name), nullptr) << def.name;
        const char* s = def.states[static_cast<int>(state)];
        EXPECT_EQ(form.isMenuVisible(name), s[0] == 'V') << def.name << " visible";
        EXPECT_EQ(form.isMenuEnabled(name), s[1] == 'E') << def.name << " enabled";
    }
}

} // namespace quorvel::test
