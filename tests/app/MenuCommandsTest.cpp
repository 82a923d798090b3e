/*
 * Checks that handlers are tied to main menu items by name and that an unknown name raises
 * std::logic_error with that name in its text. The error must come before anything is connected or
 * changed, so a misspelling cannot leave a menu half wired.
 */
#include "app/MenuCommands.h"
#include "app/mdiMainForm.h"

#include <QAction>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace quorvel;

TEST(MenuCommands, ConnectsEachItemAndRefusesANameTheMenuLacksBeforeConnectingAny)
{
    mdiMainForm form;
    // A disabled action ignores trigger(), so the item is enabled first.
    form.setMenuEnabled(QStringLiteral("mnuSPIR"), true);
    int spir = 0;
    int currency = 0;
    ConnectMenuCommands(form, {{"mnuSPIR", [&] { ++spir; }}, {"MNUCURRENCY", [&] { ++currency; }}});
    form.menuItem(QStringLiteral("mnuSPIR"))->trigger();
    form.menuItem(QStringLiteral("mnuCurrency"))->trigger();
    form.menuItem(QStringLiteral("mnuCurrency"))->trigger();
    EXPECT_EQ(spir, 1);
    EXPECT_EQ(currency, 2);

    int connected = 0;
    try {
        // The valid name stands first on purpose: connecting while still checking names would
        // already have tied it, and the trigger below would raise the count.
        ConnectMenuCommands(form, {{"mnuSPIR", [&] { ++connected; }}, {"mnuSPRI", [&] { ++connected; }}});
        ADD_FAILURE() << "a misspelt item was passed over";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "The main menu has no item named mnuSPRI");
    }
    form.menuItem(QStringLiteral("mnuSPIR"))->trigger();
    EXPECT_EQ(connected, 0);
}

// Other windows show, hide, enable and disable items by name: a name the menu lacks is refused, never
// passed over.
TEST(MenuCommands, StatesOfANameTheMenuLacksAreRefused)
{
    mdiMainForm form;
    const std::function<void(mdiMainForm&)> calls[] = {
        [](mdiMainForm& f) { f.setMenuVisible(QStringLiteral("mnuSpirOverveiw"), true); },
        [](mdiMainForm& f) { f.setMenuEnabled(QStringLiteral("mnuSpirOverveiw"), true); },
        [](mdiMainForm& f) { f.requireMenuItem(QStringLiteral("mnuSpirOverveiw")); },
    };
    for (const auto& call : calls) {
        try {
            call(form);
            ADD_FAILURE() << "a misspelt item was passed over";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "The main menu has no item named mnuSpirOverveiw");
        }
    }
    // The counterpart: capitals are no misspelling, and the state set that way is read back under
    // the usual name.
    form.setMenuEnabled(QStringLiteral("MNUSPIROVERVIEW"), false);
    EXPECT_FALSE(form.isMenuEnabled(QStringLiteral("mnuSpirOverview")));
}
