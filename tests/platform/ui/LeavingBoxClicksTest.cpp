#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "support/ModalBoxes.h"
#include "support/TitleBarButtons.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// A box whose leaving shows a message; a button, Enter's default, and a cancel button, Escape's, counting
// their clicks; a grid that makes the cell pressed current and takes the focus in its own press handler,
// counting its Clicks.
struct Window {
    QWidget window;
    ui::TextBox* box = new ui::TextBox(&window);
    QPushButton* button = new QPushButton(QStringLiteral("OK"), &window);
    QPushButton* cancel = new QPushButton(QStringLiteral("Cancel"), &window);
    QPushButton* go = new QPushButton(QStringLiteral("&Go"), &window);
    QPushButton* hold = new QPushButton(QStringLiteral("&Hold"), &window);
    QPushButton* halt = new QPushButton(QStringLiteral("&Halt"), &window);
    ui::FlexGrid* grid = new ui::FlexGrid(&window);
    int clicks = 0;
    int cancels = 0;
    int goes = 0;
    int holds = 0;
    int gridClicks = 0;
    int gotFocus = 0;

    explicit Window(std::function<void(ui::TextBox*)> afterMessage)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(button);
        layout->addWidget(cancel);
        layout->addWidget(go);
        layout->addWidget(hold);
        layout->addWidget(halt);
        layout->addWidget(grid);
        grid->setRows(4);
        grid->setCols(3);
        new ui::ButtonRoles(&window, button, cancel);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancels; });
        QObject::connect(go, &QPushButton::clicked, [this] { ++goes; });
        for (QPushButton* shared : {hold, halt})
            QObject::connect(shared, &QPushButton::clicked, [this] { ++holds; });
        QObject::connect(grid, &ui::FlexGrid::Click, [this] { ++gridClicks; });
        QObject::connect(box, &ui::TextBox::LostFocus, [this, afterMessage] {
            ui::MsgBox(QStringLiteral("Leaving"));
            afterMessage(box);
        });
        window.resize(400, 400);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QObject::connect(box, &ui::TextBox::GotFocus, [this] { ++gotFocus; });
    }

    // A key that leaves the box, its message answered, and the window active again, as the window system
    // gives it back after a box.
    void leaveWith(Qt::Key key)
    {
        test::ModalBoxes boxes;
        boxes.expect(QStringLiteral("Leaving"), ui::vbOK);
        QTest::keyClick(window.windowHandle(), key);
        EXPECT_TRUE(boxes.allAnswered());
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The middle of the grid's cell (2, 1), in the window.
    QPoint cellPoint() const
    {
        const QRect cell(ui::twipsToPixels(grid->ColPos(1)), ui::twipsToPixels(grid->RowPos(2)),
                         ui::twipsToPixels(grid->ColWidth(1)), ui::twipsToPixels(grid->RowHeight(2)));
        return grid->viewport()->mapTo(&window, cell.center());
    }
};

// What the box's leaving does after its message: nothing more, or it takes the focus back, at once or put off.
struct Leaving {
    const char* name;
    std::function<void(ui::TextBox*)> afterMessage;
    bool refused;
};
const Leaving leavings[] = {
    {"the leaving goes on", [](ui::TextBox*) {}, false},
    {"the focus taken back at once", [](ui::TextBox* box) { box->setFocus(); }, true},
    {"the focus taken back put off", [](ui::TextBox* box) { ui::RunLater(box, [box] { box->setFocus(); }); }, true},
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

// The mouse button comes up while the box is up, or only after the box has been answered with Enter. The
// control pressed hears of the click once, when the button is up: the button clicks, the grid's cell pressed
// is current and the grid raises its Click; nothing when the leaving is refused.
TEST(LeavingBoxClicks, TheClickGoesOnOnceTheButtonIsUpWhetherTheBoxOrTheControlPressedTookTheFocus)
{
    for (const Leaving& l : leavings) {
        for (const bool onGrid : {false, true}) {
            for (const bool releasedAfterAnswer : {false, true}) {
                SCOPED_TRACE(std::string(l.name) + (onGrid ? ", grid" : ", button") +
                             (releasedAfterAnswer ? ", released after Enter" : ", released while the box is up"));
                Window w(l.afterMessage);
                const int& clicks = onGrid ? w.gridClicks : w.clicks;
                const QPoint at = onGrid ? w.cellPoint() : w.button->mapTo(&w.window, w.button->rect().center());
                test::ModalBoxes boxes;
                ASSERT_TRUE(boxes.clickBehind(w.window.windowHandle(), at, QStringLiteral("Leaving"),
                                              releasedAfterAnswer,
                                              [&] { EXPECT_EQ(clicks, 0) << "before the button is up"; }));
                EXPECT_EQ(clicks, l.refused ? 0 : 1);
                EXPECT_EQ(w.window.focusWidget(), l.refused ? static_cast<QWidget*>(w.box)
                                                  : onGrid  ? static_cast<QWidget*>(w.grid)
                                                            : w.button);
                if (onGrid) {
                    EXPECT_EQ(w.grid->Row(), 2);
                }
            }
        }
    }
}

// Alt alone gives the menu bar the keyboard, and the box keeps its selection for it; a click on the button then
// leaves the box as without the menu bar: the box drops its selection and shows its message, and the click goes
// on once it is answered, unless the box takes the focus back.
TEST(LeavingBoxClicks, AClickWhileTheMenuBarHasTheKeyboardLeavesTheBoxItTookItFrom)
{
    for (const Leaving& l : leavings) {
        SCOPED_TRACE(l.name);
        Window w(l.afterMessage);
        auto* bar = new QMenuBar(&w.window);
        bar->addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("&Copy"));
        w.window.layout()->setMenuBar(bar);
        bar->show();
        w.box->setText(QStringLiteral("Pumpen alt"));
        w.box->setSelection(7, 3);
        QTest::sendKeyEvent(QTest::Press, w.window.windowHandle(), Qt::Key_Alt, QString(), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, w.window.windowHandle(), Qt::Key_Alt, QString(), Qt::AltModifier);
        ASSERT_TRUE(bar->hasFocus());
        EXPECT_EQ(w.box->SelText().toStdString(), "alt");
        const QPoint at = w.button->mapTo(&w.window, w.button->rect().center());
        test::ModalBoxes boxes;
        ASSERT_TRUE(boxes.clickBehind(w.window.windowHandle(), at, QStringLiteral("Leaving"), false));
        EXPECT_EQ(w.clicks, l.refused ? 0 : 1);
        EXPECT_EQ(w.window.focusWidget(), l.refused ? static_cast<QWidget*>(w.box) : w.button);
        EXPECT_EQ(w.box->SelLength(), 0);
    }
}

// The button comes up only after Enter has answered the box, the pointer moved meanwhile: let go beside the
// button pressed, the click clicks nothing, as any click let go beside its button; let go on it, it clicks.
TEST(LeavingBoxClicks, AClickLetGoBesideTheButtonPressedClicksNothing)
{
    for (const bool beside : {true, false}) {
        SCOPED_TRACE(beside ? "let go beside the button" : "let go on the button");
        Window w([](ui::TextBox*) {});
        const QPoint at = w.button->mapTo(&w.window, w.button->rect().center());
        const QPoint upAt = beside ? QPoint(w.window.width() - 2, 2) : at + QPoint(3, 1);
        ASSERT_EQ(w.window.childAt(upAt), beside ? nullptr : w.button);
        test::ModalBoxes boxes;
        ASSERT_TRUE(boxes.clickBehind(w.window.windowHandle(), at, QStringLiteral("Leaving"), true, {}, upAt));
        EXPECT_EQ(w.clicks, beside ? 0 : 1);
    }
}

// The leaving's message is answered with Enter while the mouse button is down, and a second box that the leaving
// put off holds the window when the button comes up: the click ends there, as any click behind a window that the
// leaving opened. The user's next click is a click of its own: on the button or the cell pressed first, it clicks
// once; on Cancel, it clicks Cancel alone.
TEST(LeavingBoxClicks, AClickWhoseButtonComesUpBehindASecondBoxEndsThere)
{
    for (const bool onGrid : {false, true}) {
        for (const bool nextOnCancel : {false, true}) {
            SCOPED_TRACE(std::string(onGrid ? "grid" : "button") + (nextOnCancel ? ", then Cancel" : ", then again"));
            Window w([](ui::TextBox* box) { ui::RunLater(box, [] { ui::MsgBox(QStringLiteral("Held")); }); });
            QWindow* window = w.window.windowHandle();
            const int& clicks = onGrid ? w.gridClicks : w.clicks;
            const QPoint at = onGrid ? w.cellPoint() : w.button->mapTo(&w.window, w.button->rect().center());
            {
                test::ModalBoxes boxes;
                boxes.expectEnter(QStringLiteral("Leaving"));
                boxes.expect(QStringLiteral("Held"), ui::vbOK,
                             [&] { QTest::mouseRelease(window, Qt::LeftButton, {}, at); });
                QTest::mousePress(window, Qt::LeftButton, {}, at);
                ASSERT_TRUE(boxes.allAnswered());
            }
            EXPECT_EQ(clicks, 0);
            w.window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
            QTest::mouseClick(window, Qt::LeftButton, {},
                              nextOnCancel ? w.cancel->mapTo(&w.window, w.cancel->rect().center()) : at);
            QTest::qWait(20);
            EXPECT_EQ(clicks, nextOnCancel ? 0 : 1);
            EXPECT_EQ(w.cancels, nextOnCancel ? 1 : 0);
        }
    }
}

// Enter on the default button and Escape on the cancel button leave the box first, as a click on the button
// would: the message comes before the button's click, and a leaving refused ends the key there.
TEST(LeavingBoxClicks, EnterAndEscapeLeaveTheBoxBeforeTheirButtonsClick)
{
    for (const Leaving& l : leavings) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(std::string(l.name) + (key == Qt::Key_Return ? ", Enter" : ", Escape"));
            Window w(l.afterMessage);
            ASSERT_EQ(QApplication::focusWidget(), w.box);
            const int& clicks = key == Qt::Key_Return ? w.clicks : w.cancels;
            test::ModalBoxes boxes;
            boxes.expect(QStringLiteral("Leaving"), ui::vbOK, [&] { EXPECT_EQ(clicks, 0) << "while the box is up"; });
            QTest::keyClick(w.window.windowHandle(), key);
            ASSERT_TRUE(boxes.allAnswered());
            EXPECT_EQ(clicks, l.refused ? 0 : 1);
            EXPECT_EQ(w.clicks + w.cancels, clicks);
            // The focus stays where the key was typed, and the box is not entered again.
            EXPECT_EQ(w.window.focusWidget(), w.box);
            EXPECT_EQ(w.gotFocus, 0);
        }
    }
}

// After Enter the focus is back in the box, which has been left and checked for the click: leaving it again
// says nothing more, as after a click on the button with the mouse, which keeps the focus; a key typed in it
// meanwhile, or any other change of its text (a drop, a menu's paste or deletion, which change it as code does),
// makes its next leaving one again.
TEST(LeavingBoxClicks, TheBoxEnterLeftIsNotLeftAgainUntilTheUserWorksInIt)
{
    // A text dragged from elsewhere and let go in the middle of the box.
    const auto dropText = [](QWidget* box, const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPointF at = QRectF(box->rect()).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(box, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(box, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(box, &drop);
    };
    const auto clickCancel = [](Window& w) {
        QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {},
                          w.cancel->mapTo(&w.window, w.cancel->rect().center()));
    };
    const struct {
        const char* name;
        std::function<void(Window&)> next;
        bool leftAgain;
        int clicks;
        int cancels;
    } cases[] = {
        {"a click on the cancel button", clickCancel, false, 1, 1},
        {"Enter again", [](Window& w) { QTest::keyClick(w.window.windowHandle(), Qt::Key_Return); }, false, 2, 0},
        {"Tab, then a click on the cancel button",
         [&](Window& w) {
             QTest::keyClick(w.window.windowHandle(), Qt::Key_Tab);
             clickCancel(w);
         },
         false, 1, 1},
        {"a character typed, then a click on the cancel button",
         [&](Window& w) {
             QTest::keyClick(w.window.windowHandle(), Qt::Key_X);
             clickCancel(w);
         },
         true, 1, 1},
        {"a text dropped into it, then a click on the cancel button",
         [&](Window& w) {
             dropText(w.box, QStringLiteral("7"));
             clickCancel(w);
         },
         true, 1, 1},
        {"a paste from a menu, then a click on the cancel button",
         [&](Window& w) {
             w.box->setSelText(QStringLiteral("7"));
             clickCancel(w);
         },
         true, 1, 1},
        {"a deletion from a menu, then a click on the cancel button",
         [&](Window& w) {
             w.box->QLineEdit::setText(QStringLiteral("1"));
             clickCancel(w);
         },
         true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window w([](ui::TextBox*) {});
        w.box->setText(QStringLiteral("15"));
        w.leaveWith(Qt::Key_Return);
        ASSERT_EQ(w.window.focusWidget(), w.box);
        ASSERT_EQ(w.clicks, 1);
        test::ModalBoxes boxes;
        if (c.leftAgain)
            boxes.expect(QStringLiteral("Leaving"), ui::vbOK);
        c.next(w);
        EXPECT_TRUE(boxes.allAnswered());
        EXPECT_EQ(boxes.shown().size(), c.leftAgain ? 1 : 0);
        EXPECT_EQ(w.clicks, c.clicks);
        EXPECT_EQ(w.cancels, c.cancels);
    }
}

// A button's access key that no other control shares presses the button as a click on it does: the box is
// left first, and the button clicks once the message is answered, or not at all when the leaving is refused;
// the focus stays where the click leaves it, on the button. A key two buttons share only moves the focus to
// the first of them, and clicks neither.
TEST(LeavingBoxClicks, AnAccessKeyLeavesTheBoxAndClicksItsButtonOnceTheMessageIsAnswered)
{
    for (const Leaving& l : leavings) {
        for (const bool shared : {false, true}) {
            SCOPED_TRACE(std::string(l.name) + (shared ? ", Alt+H of two buttons" : ", Alt+G"));
            Window w(l.afterMessage);
            ASSERT_EQ(QApplication::focusWidget(), w.box);
            const int& clicks = shared ? w.holds : w.goes;
            test::ModalBoxes boxes;
            boxes.expect(QStringLiteral("Leaving"), ui::vbOK, [&] { EXPECT_EQ(clicks, 0) << "while the box is up"; });
            QTest::keyClick(w.window.windowHandle(), shared ? Qt::Key_H : Qt::Key_G, Qt::AltModifier);
            ASSERT_TRUE(boxes.allAnswered());
            EXPECT_EQ(clicks, l.refused || shared ? 0 : 1);
            EXPECT_EQ(w.clicks + w.cancels + w.goes + w.holds, clicks);
            QWidget* const pressed = shared ? w.hold : w.go;
            EXPECT_EQ(w.window.focusWidget(), l.refused ? static_cast<QWidget*>(w.box) : pressed);
        }
    }
    // With the focus on a button, nothing to leave, the key clicks at once.
    Window w([](ui::TextBox*) {});
    w.leaveWith(Qt::Key_Tab);
    ASSERT_EQ(w.window.focusWidget(), w.button);
    test::ModalBoxes none; // any box fails the test
    QTest::keyClick(w.window.windowHandle(), Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(w.goes, 1);
    EXPECT_EQ(w.window.focusWidget(), w.go);
}

// A menu's access key opens the menu wherever the focus is, where a label ("&Technical") or a button ("&Find") of
// the window shares it, each time it is pressed, with its first item that can be chosen highlighted; Escape closes
// it, a second Escape leaves the menu bar, and the focus is where it was: no buddy took it, no button clicked. A
// key that no menu shown has stays the label's.
TEST(LeavingBoxClicks, AMenusAccessKeyOpensTheMenuWhereverTheFocusIs)
{
    QMainWindow main;
    QMenu* tables = main.menuBar()->addMenu(QStringLiteral("&Tables"));
    tables->addAction(QStringLiteral("P&rojects"))->setEnabled(false);
    QAction* defaults = tables->addAction(QStringLiteral("&Default values"));
    QMenu* file = main.menuBar()->addMenu(QStringLiteral("&File"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    main.menuBar()->addMenu(QStringLiteral("&Help"))->menuAction()->setVisible(false);
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    auto* box = new ui::TextBox;
    auto* link = new ui::TextBox;
    auto* help = new ui::TextBox;
    auto* find = new QPushButton(QStringLiteral("&Find"));
    int finds = 0;
    QObject::connect(find, &QPushButton::clicked, [&] { ++finds; });
    for (auto [caption, buddy] : {std::pair{"&Technical specification:", link}, std::pair{"&Help text:", help}}) {
        auto* label = new QLabel(QString::fromLatin1(caption));
        label->setBuddy(buddy);
        layout->addWidget(label);
        layout->addWidget(buddy);
    }
    layout->addWidget(box);
    layout->addWidget(find);
    main.setCentralWidget(panel);
    main.resize(400, 300);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    for (QWidget* focus : {static_cast<QWidget*>(box), static_cast<QWidget*>(find)}) {
        for (const auto& [key, menu, first] :
             {std::tuple{Qt::Key_T, tables, defaults}, std::tuple{Qt::Key_F, file, exit}}) {
            for (int time = 1; time <= 2; ++time) {
                SCOPED_TRACE(QStringLiteral("%1, Alt+%2, time %3")
                                 .arg(QString::fromLatin1(focus->metaObject()->className()),
                                      QKeySequence(key).toString(), QString::number(time))
                                 .toStdString());
                focus->setFocus(Qt::TabFocusReason);
                QTest::keyClick(main.windowHandle(), key, Qt::AltModifier);
                EXPECT_EQ(QApplication::activePopupWidget(), menu);
                EXPECT_EQ(menu->activeAction(), first);
                QTest::keyClick(main.windowHandle(), Qt::Key_Escape);
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                QTest::keyClick(main.windowHandle(), Qt::Key_Escape);
                EXPECT_EQ(QApplication::focusWidget(), focus);
            }
        }
    }
    EXPECT_EQ(finds, 0);
    QTest::keyClick(main.windowHandle(), Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), help);
}

// The close button of a window inside the area, clicked while a box of another window shows its message:
// once the message is answered (with the button up meanwhile, or after Enter) the window closes; let go
// beside the close button after Enter, it stays. The close button of the window whose box would refuse its
// leaving closes that window, without the message.
TEST(LeavingBoxClicks, ACloseButtonClickedBehindTheMessageClosesItsWindowAndAWindowClosingSaysNothing)
{
    const struct {
        const char* name;
        bool releasedAfterAnswer;
        bool beside; // the pointer is moved off the close button before the mouse button comes up
    } clicks[] = {
        {"released while the box is up", false, false},
        {"released after Enter", true, false},
        {"released after Enter beside the close button", true, true},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.name);
        QMdiArea area;
        area.resize(700, 500);
        auto* typed = new QWidget;
        auto* box = new ui::TextBox(typed);
        (new QVBoxLayout(typed))->addWidget(box);
        bool refuse = false;
        QObject::connect(box, &ui::TextBox::LostFocus, [&] {
            ui::MsgBox(QStringLiteral("Leaving"));
            if (refuse)
                box->setFocus();
        });
        QMdiSubWindow* typedFrame = area.addSubWindow(typed);
        auto* other = new QWidget;
        (new QVBoxLayout(other))->addWidget(new ui::TextBox(other));
        QPointer<QMdiSubWindow> otherFrame = area.addSubWindow(other);
        otherFrame->setAttribute(Qt::WA_DeleteOnClose);
        typedFrame->setAttribute(Qt::WA_DeleteOnClose);
        // As the main window's children: the active window's frame takes no focus from a click on it.
        for (QMdiSubWindow* frame : {typedFrame, otherFrame.data()})
            QObject::connect(frame, &QMdiSubWindow::windowStateChanged, frame,
                             [frame](Qt::WindowStates, Qt::WindowStates now) {
                                 frame->setFocusPolicy(now.testFlag(Qt::WindowActive) ? Qt::NoFocus : Qt::StrongFocus);
                             });
        typedFrame->setGeometry(0, 0, 300, 300);
        otherFrame->setGeometry(350, 0, 300, 300);
        area.show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        area.setActiveSubWindow(typedFrame);
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);

        const QPoint at = test::CloseButtonPoint(otherFrame);
        const std::optional<QPoint> upAt = c.beside ? std::optional(at + QPoint(0, 100)) : std::nullopt;
        {
            test::ModalBoxes boxes;
            ASSERT_TRUE(
                boxes.clickBehind(area.windowHandle(), at, QStringLiteral("Leaving"), c.releasedAfterAnswer, {}, upAt));
            if (c.beside) {
                QTest::qWait(50);
                EXPECT_TRUE(otherFrame) << "the other window stays";
            } else {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !otherFrame; }, 1000)) << "the other window closes";
            }
        }

        QPointer<QMdiSubWindow> closing = typedFrame;
        // The window system gives the window back its activation after a box.
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        area.setActiveSubWindow(typedFrame);
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        refuse = true;
        test::ModalBoxes none; // any box fails the test
        QTest::mouseClick(area.windowHandle(), Qt::LeftButton, {}, test::CloseButtonPoint(typedFrame));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !closing; }, 1000)) << "the window whose box refuses closes";
        QTest::qWait(20);
        EXPECT_TRUE(none.shown().isEmpty());
    }
}
