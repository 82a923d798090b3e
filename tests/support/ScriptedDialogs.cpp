/*
 * Answers the program's dialogs from a queue of expected boxes, installed as the dialog service
 * from construction to destruction. The expect calls append to the queue, and each box shown takes
 * the front entry and is compared with it. A mismatch is reported as a test failure, but the
 * caller still gets an answer, so the program under test can go on. Entries left at the end are
 * reported before the former service is put back.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace quorvel::test {

namespace {

// The answer a box gives when the script has none for it: the one of closing it, else its first.
int fallbackAnswer(int style)
{
    // A style without a closing answer gives 0 here, and its first button is taken instead.
    const int close = ui::closeAnswerOf(style);
    return close != 0 ? close : ui::answersOf(style).constFirst();
}

} // namespace

ScriptedDialogs::ScriptedDialogs() : m_previous(ui::setDialogService(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    verify();
    ui::setDialogService(m_previous);
}

ScriptedDialogs& ScriptedDialogs::expectMsgBox(const QString& text, int style, int answer, const QString& title)
{
    // A wrong answer fails the test here, where the script is written, but the box is still queued
    // so that later boxes keep their places.
    if (!ui::answersOf(style).contains(answer))
        ADD_FAILURE() << "scripted answer " << answer << " is not one of the buttons of \"" << text.toStdString()
                      << "\" (style " << style << ")";
    m_expected.push_back({.text = text, .style = style, .answer = answer, .title = title});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectInputBox(const QString& prompt, const QString& reply,
                                                 const QString& defaultText, const QString& title)
{
    m_expected.push_back(
        {.inputBox = true, .text = prompt, .reply = reply, .title = title, .defaultText = defaultText});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::meanwhile(std::function<void()> check)
{
    // The check belongs to the last entry queued, so this must follow the expect call it is meant
    // for.
    if (m_expected.empty())
        ADD_FAILURE() << "no box expected to check meanwhile";
    else
        m_expected.back().meanwhile = std::move(check);
    return *this;
}

void ScriptedDialogs::verify()
{
    for (const Expected& e : m_expected)
        ADD_FAILURE() << "expected but never shown: " << describe(e).toStdString();
    // Emptied so that the destructor's call does not report the same boxes again after a test has
    // called verify() itself.
    m_expected.clear();
}

QString ScriptedDialogs::describe(const Expected& e)
{
    QString d = e.inputBox ? QStringLiteral("input box \"%1\"").arg(e.text)
                           : QStringLiteral("message box \"%1\" style %2").arg(e.text).arg(e.style);
    // Null means that the script does not care, and is left out; an empty but non-null text is a
    // real expectation and is printed as "".
    if (!e.defaultText.isNull())
        d += QStringLiteral(" default \"%1\"").arg(e.defaultText);
    if (!e.title.isNull())
        d += QStringLiteral(" title \"%1\"").arg(e.title);
    return d;
}

int ScriptedDialogs::messageBox(const QString& text, int style, const QString& title)
{
    m_shown.append(text);
    const Expected shown{.text = text, .style = style, .title = title};
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected " << describe(shown).toStdString();
        return fallbackAnswer(style);
    }
    const Expected next = m_expected.front();
    // Removed before the comparison and before meanwhile runs: a mismatch uses up its entry too,
    // and a box shown from within the check meets the following entry.
    m_expected.pop_front();
    if (next.inputBox || next.text != text || next.style != style || (!next.title.isNull() && next.title != title)) {
        ADD_FAILURE() << "shown " << describe(shown).toStdString() << "\n  expected " << describe(next).toStdString();
        return fallbackAnswer(style);
    }
    if (next.meanwhile)
        next.meanwhile();
    return next.answer;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    m_shown.append(prompt);
    const Expected shown{.inputBox = true, .text = prompt, .title = title, .defaultText = defaultText};
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected " << describe(shown).toStdString();
        // The same result as a scripted Cancel.
        return QString();
    }
    const Expected next = m_expected.front();
    m_expected.pop_front();
    // The reply is not compared, as it is what the box returns; prompt and kind must match
    // exactly.
    if (!next.inputBox || next.text != prompt || (!next.title.isNull() && next.title != title) ||
        (!next.defaultText.isNull() && next.defaultText != defaultText)) {
        ADD_FAILURE() << "shown " << describe(shown).toStdString() << "\n  expected " << describe(next).toStdString();
        return QString();
    }
    if (next.meanwhile)
        next.meanwhile();
    return next.reply;
}

} // namespace quorvel::test
