#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/TextBox.h"
#include "support/ModalBoxes.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// A box whose leaving shows a message, and a button counting its clicks.
struct Window {
    QWidget window;
    ui::TextBox* box = new ui::TextBox(&window);
    QPushButton* button = new QPushButton(QStringLiteral("OK"), &window);
    int clicks = 0;

    explicit Window(std::function<void(ui::TextBox*)> afterMessage)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        QObject::connect(box, &ui::TextBox::LostFocus, [this, afterMessage] {
            ui::MsgBox(QStringLiteral("Leaving"));
            afterMessage(box);
        });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
    }
};

} // namespace

// The box takes the release of the click that moved the focus. Once it is answered the click goes on whole,
// once; it ends with the box when the box the user left takes the focus back, at once or put off, and when
// a window opened meanwhile holds the program.
TEST(LeavingBoxClicks, TheClickGoesOnOnceUnlessTheLeavingIsRefusedOrAWindowHoldsTheProgram)
{
    const struct {
        const char* name;
        std::function<void(ui::TextBox*)> afterMessage;
        const char* secondBox;
        bool refused; // the box keeps the focus
        int clicks;
    } cases[] = {
        {"the leaving goes on", [](ui::TextBox*) {}, nullptr, false, 1},
        {"the focus taken back at once", [](ui::TextBox* box) { box->setFocus(); }, nullptr, true, 0},
        {"the focus taken back put off", [](ui::TextBox* box) { ui::RunLater(box, [box] { box->setFocus(); }); },
         nullptr, true, 0},
        {"a box opened after the message",
         [](ui::TextBox* box) { ui::RunLater(box, [] { ui::MsgBox(QStringLiteral("Held")); }); }, "Held", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window w(c.afterMessage);
        ASSERT_EQ(QApplication::focusWidget(), w.box);
        const QPoint at = w.button->mapTo(&w.window, w.button->rect().center());
        test::ModalBoxes boxes;
        boxes.expect(QStringLiteral("Leaving"), ui::vbOK,
                     [&] { QTest::mouseRelease(w.window.windowHandle(), Qt::LeftButton, {}, at); });
        if (c.secondBox)
            boxes.expect(QString::fromLatin1(c.secondBox), ui::vbOK, [&] { EXPECT_EQ(w.clicks, 0); });
        QTest::mousePress(w.window.windowHandle(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(boxes.allAnswered());
        EXPECT_EQ(w.clicks, c.clicks);
        EXPECT_EQ(w.window.focusWidget(), c.refused ? static_cast<QWidget*>(w.box) : w.button);
    }
}
