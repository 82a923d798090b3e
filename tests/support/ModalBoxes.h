#pragma once

#include "platform/ui/Dialogs.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace quorvel::test {

// The program's own message boxes while it lives, modal as the program shows them, in place of the test
// programs' guard against boxes. A test lists the boxes it expects, in the order they come, with the
// answer the user clicks on the box; whileUp runs first, while the box is up (the user releasing the mouse
// button whose press brought the box). A box with another text, or one when none is expected, fails the
// test and is closed.
//
//     ModalBoxes boxes;
//     boxes.expect("Do you want to keep the changes ?", ui::vbYes);
//     ... the user's click that brings the box ...
//     EXPECT_TRUE(boxes.allAnswered());
class ModalBoxes {
public:
    ModalBoxes();
    ~ModalBoxes();
    ModalBoxes(const ModalBoxes&) = delete;
    ModalBoxes& operator=(const ModalBoxes&) = delete;

    ModalBoxes& expect(const QString& text, int answer, std::function<void()> whileUp = {});
    // A box the user answers with the Enter key: its default button's answer.
    ModalBoxes& expectEnter(const QString& text, std::function<void()> whileUp = {});
    // A left click at a point of a window whose press brings this box: the button comes up while the box is
    // up (and then OK is clicked on it), or only once the box has been answered with Enter (beforeUp runs
    // just before). True when the box came and was answered; what the release brings has run by then.
    // With upAt, the pointer is moved there after Enter and the button comes up there.
    bool clickBehind(QWindow* window, QPoint at, const QString& text, bool upAfterEnter,
                     const std::function<void()>& beforeUp = {}, std::optional<QPoint> upAt = {});
    // Lets the program run until every expected box has been answered, and then the work it put off
    // for the events pending; false when a box did not come within seconds.
    bool allAnswered();
    // The texts of the boxes shown so far, in order.
    QStringList shown() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    ui::DialogService* m_previous;
};

} // namespace quorvel::test
