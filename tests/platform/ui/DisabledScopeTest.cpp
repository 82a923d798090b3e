#include "platform/ui/DisabledScope.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace quorvel::ui;

namespace {

// A window with a frame holding a box, a box beside the frame, and a button after them.
struct Window {
    QWidget window;
    QWidget* frame = new QWidget(&window);
    QLineEdit* inside = new QLineEdit(frame);
    QLineEdit* beside = new QLineEdit(&window);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &window);

    Window()
    {
        (new QVBoxLayout(frame))->addWidget(inside);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(frame);
        layout->addWidget(beside);
        layout->addWidget(ok);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

TEST(DisabledScope, GivesTheFocusBackToTheControlInsideThatHeldIt)
{
    Window w;
    w.inside->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.inside);
    {
        DisabledScope disabled(w.frame);
        EXPECT_FALSE(w.inside->isEnabled());
        EXPECT_NE(QApplication::focusWidget(), w.inside);
    }
    EXPECT_TRUE(w.frame->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w.inside);

    // The control itself held the focus.
    {
        DisabledScope disabled(w.inside);
        EXPECT_EQ(QApplication::focusWidget(), w.beside);
    }
    EXPECT_EQ(QApplication::focusWidget(), w.inside);
}

TEST(DisabledScope, TakesNoFocusItDidNotHoldAndLeavesWhereTheCommandPutIt)
{
    Window w;
    w.beside->setFocus();
    {
        DisabledScope disabled(w.frame);
    }
    EXPECT_EQ(QApplication::focusWidget(), w.beside);

    // The command puts the focus on the button: it stays there.
    w.inside->setFocus();
    {
        DisabledScope disabled(w.frame);
        w.ok->setFocus();
    }
    EXPECT_EQ(QApplication::focusWidget(), w.ok);

    // A control disabled before the scope stays disabled.
    w.frame->setEnabled(false);
    {
        DisabledScope disabled(w.frame);
    }
    EXPECT_FALSE(w.frame->isEnabled());
}
