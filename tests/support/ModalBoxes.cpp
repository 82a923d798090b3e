/*
 * Answers message boxes from inside the event loop: a chain of single-shot timers looks at the
 * active modal widget every 5 ms and checks a visible box against the front of a queue of
 * expectations. Each expectation is consumed by one box, whether or not its text matches. The
 * queue must therefore be filled before the code that brings the box runs, since that code may not
 * return until the box is answered.
 */
#include "support/ModalBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

namespace quorvel::test {

namespace {

// An answer outside these four gives NoButton, for which the box has no button, so answer()
// reports a failure and closes the box.
QMessageBox::StandardButton buttonOf(int answer)
{
    switch (answer) {
    case ui::vbOK: return QMessageBox::Ok;
    case ui::vbCancel: return QMessageBox::Cancel;
    case ui::vbYes: return QMessageBox::Yes;
    case ui::vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

} // namespace

struct ModalBoxes::State {
    struct Expected {
        QString text;
        int answer = 0; // 0: the Enter key
        std::function<void()> whileUp;
    };
    std::deque<Expected> expected;
    QStringList shown;
    bool watching = false;
    bool ended = false;

    // Looks for the next box every few milliseconds.
    static void watch(const std::shared_ptr<State>& state)
    {
        if (state->watching)
            return;
        state->watching = true;
        // The timer holds the state weakly, so a shot left pending after the ModalBoxes is gone
        // does nothing. The lock keeps the state alive while a box is being answered.
        QTimer::singleShot(5, [weak = std::weak_ptr<State>(state)] {
            const std::shared_ptr<State> s = weak.lock();
            if (!s || s->ended)
                return;
            // No further shot is scheduled until answer() returns, so a whileUp that processes
            // events cannot have the same box answered twice.
            s->watching = false;
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible())
                s->answer(box);
            watch(s);
        });
    }

    // A box the test did not expect goes with the answer that changes least: No, Cancel or OK.
    static void close(QMessageBox* box)
    {
        // The order matters: a box with Yes, No and Cancel gets No. One with none of the three is
        // rejected instead.
        for (const QMessageBox::StandardButton b : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
            if (QAbstractButton* button = box->button(b)) {
                button->click();
                return;
            }
        box->reject();
    }

    void answer(QMessageBox* box)
    {
        shown << box->text();
        if (expected.empty()) {
            ADD_FAILURE() << "Unexpected box \"" << box->text().toStdString() << "\"";
            close(box);
            return;
        }
        // Copied and removed before whileUp runs, because whileUp may add expectations. With A and
        // B expected and B shown first, A is used up by the failure and B is still awaited.
        const Expected next = expected.front();
        expected.pop_front();
        if (box->text() != next.text) {
            ADD_FAILURE() << "Box \"" << box->text().toStdString() << "\" instead of \"" << next.text.toStdString()
                          << "\"";
            close(box);
            return;
        }
        if (next.whileUp)
            next.whileUp();
        if (next.answer == 0) {
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            return;
        }
        QAbstractButton* button = box->button(buttonOf(next.answer));
        if (!button) {
            ADD_FAILURE() << "The box \"" << next.text.toStdString() << "\" has no button for answer " << next.answer;
            close(box);
            return;
        }
        // The user's click on the button, through the box's window.
        QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, button->mapTo(box, button->rect().center()));
    }
};

ModalBoxes::ModalBoxes() : m_state(std::make_shared<State>()), m_previous(ui::setDialogService(nullptr))
{
    State::watch(m_state);
}

ModalBoxes::~ModalBoxes()
{
    // The expectations left over are reported here, so a box that never came fails the test even
    // without a call to allAnswered().
    m_state->ended = true;
    for (const State::Expected& e : m_state->expected)
        ADD_FAILURE() << "Expected box not shown: " << e.text.toStdString();
    ui::setDialogService(m_previous);
}

ModalBoxes& ModalBoxes::expect(const QString& text, int answer, std::function<void()> whileUp)
{
    m_state->expected.push_back({text, answer, std::move(whileUp)});
    return *this;
}

ModalBoxes& ModalBoxes::expectEnter(const QString& text, std::function<void()> whileUp)
{
    return expect(text, 0, std::move(whileUp));
}

bool ModalBoxes::clickBehind(QWindow* window, QPoint at, const QString& text, bool upAfterEnter,
                             const std::function<void()>& beforeUp, std::optional<QPoint> upAt)
{
    // Captured by value, since the queue keeps a copy that runs later from the timer.
    const auto release = [window, at, up = upAt.value_or(at)] {
        if (up != at)
            QTest::mouseMove(window, up);
        QTest::mouseRelease(window, Qt::LeftButton, {}, up);
    };
    if (upAfterEnter)
        expectEnter(text);
    else
        expect(text, ui::vbOK, release);
    // The expectation is already queued, as the press may run the box's own event loop.
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    const bool answered = allAnswered();
    if (upAfterEnter) {
        if (beforeUp)
            beforeUp();
        release();
        QTest::qWait(20);
    }
    return answered;
}

bool ModalBoxes::allAnswered()
{
    // The queue empties before the answer is clicked, hence the short extra wait for what the
    // click sets off.
    const bool answered = QTest::qWaitFor([&] { return m_state->expected.empty(); }, 5000);
    QTest::qWait(10);
    return answered;
}

QStringList ModalBoxes::shown() const
{
    return m_state->shown;
}

} // namespace quorvel::test
