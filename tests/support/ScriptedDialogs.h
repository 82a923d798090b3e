#pragma once

#include "platform/ui/Dialogs.h"

#include <QString>
#include <deque>
#include <functional>

namespace quorvel::test {

// Takes the place of the dialog service while it lives. A test lists the boxes it expects, in the
// order they come, with the answer to give; a box that was not expected, or differs from the next
// expected one, fails the test, and so does an expected box still unshown when the object goes.
//
//     ScriptedDialogs dialogs;
//     dialogs.expectMsgBox("Delete this SPIR?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
class ScriptedDialogs final : public ui::DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // A message box with exactly this text and style (buttons + icon + default button); a title
    // other than the null string must match too.
    ScriptedDialogs& expectMsgBox(const QString& text, int style, int answer, const QString& title = QString());
    // An input box with exactly this prompt; reply is the text it returns (empty: Cancel). A default
    // text or title other than the null string must match too.
    ScriptedDialogs& expectInputBox(const QString& prompt, const QString& reply, const QString& defaultText = QString(),
                                    const QString& title = QString());

    // Runs `check` while the box expected last is shown (what holds while the user reads it).
    ScriptedDialogs& meanwhile(std::function<void()> check);

    // Fails the test for each expected box not yet shown, and forgets them.
    void verify();
    int pending() const { return int(m_expected.size()); }
    // The texts of the boxes shown so far, in order.
    const QStringList& shown() const { return m_shown; }
    int beeps() const { return m_beeps; }

    int messageBox(const QString& text, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    void beep() override { ++m_beeps; }

private:
    struct Expected {
        bool inputBox = false;
        QString text = {};
        int style = 0;
        int answer = 0;
        QString reply = {};
        QString title = {};
        QString defaultText = {};
        std::function<void()> meanwhile = {};
    };
    static QString describe(const Expected& e);

    ui::DialogService* m_previous = nullptr;
    std::deque<Expected> m_expected;
    QStringList m_shown;
    int m_beeps = 0;
};

} // namespace quorvel::test
