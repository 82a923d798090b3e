#pragma once

#include "app/CommandScope.h"
#include "app/ErrorInfo.h"
#include "app/TextHelpers.h"
#include "platform/db/Error.h"
#include "platform/runtime/Error.h"
#include "platform/xl/XlTypes.h"

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

// The one error boundary of the windows. A handler runs its steps inside ReportErrors; an error ends
// the steps and is shown as a message, and the handler goes on after the call (ReportErrors returns
// false after an error). No window writes a catch-all of its own:
//
//     void mdiDefault::cmdOK_Click()
//     {
//         ReportErrors([&] {
//             ui::WaitCursor wait;   // inside: the pointer is back to normal when the message shows
//             ...
//         });
//     }
//
// A step whose failure is passed over on purpose runs inside IgnoreErrors instead, which logs it.
// Each of them runs its step, and shows its message, as part of a command of the user's
// (app/CommandScope.h): a wait for another program given up ends with that command.
namespace quorvel {

// The message of a failure inside a transaction, shown once the transaction is undone. A box shown
// while the program holds the database for writing keeps every other program's save waiting until the
// user closes it, and a box left up long makes their saves give up. Code that fails inside a
// transaction shows its message through ShowAfterRollback: at once when no transaction is open, else
// raised as this error. The error boundary below that catches it shows it once no transaction is open
// any more and passes it on while one still is, so that the code holding the transaction rolls it back
// first; IgnoreErrors passes it on always.
class MessageAfterRollback : public std::exception {
public:
    explicit MessageAfterRollback(std::function<void()> show) : m_show(std::move(show)) {}
    void show() const { m_show(); }
    const char* what() const noexcept override { return "a message shown once the transaction is rolled back"; }

private:
    std::function<void()> m_show;
};

// True while the session's database has a transaction open.
bool SessionInTransaction();

// Runs `show` (which shows a failure's message) now when the session's database has no transaction
// open; otherwise raises MessageAfterRollback with it.
void ShowAfterRollback(const std::function<void()>& show);
// The same for ui::MsgBox(text, style).
void MsgBoxAfterRollback(const QString& text, int style);

// Runs a step of a procedure or event handler. An error of the engine, the run-time or the workbook
// layer ends it and is handed to show(number, description); any other exception ends it with the
// unexpected-error message (ShowUnexpectedError). Returns false after an error.
template <class Show, class Step>
bool ReportErrorsWith(Show&& show, Step&& step)
{
    const CommandScope command;
    try {
        step();
        return true;
    } catch (const MessageAfterRollback& message) {
        if (SessionInTransaction())
            throw;
        message.show();
    } catch (const db::Error& e) {
        show(e.number(), e.description());
    } catch (const runtime::Error& e) {
        show(e.number(), e.description());
    } catch (const xl::Error& e) {
        show(e.number(), e.description());
    } catch (const std::exception& e) {
        ShowUnexpectedError(e);
    }
    return false;
}

// The message of ReportErrors: "Error " + number + " : " + description (or, short, number + ": " +
// description), the critical icon and the program's title.
inline void ShowReportedError(int number, const QString& description, bool shortForm)
{
    if (shortForm)
        ShowShortErrorMessage(number, description);
    else
        ShowErrorMessage(number, description);
}

// The same with that message.
template <class Step>
bool ReportErrors(Step&& step, bool shortForm = false)
{
    return ReportErrorsWith(
        [shortForm](int number, const QString& description) { ShowReportedError(number, description, shortForm); },
        std::forward<Step>(step));
}

// ReportErrors for a step that may run inside a transaction of its caller's: there its message waits
// until that transaction is rolled back (ShowAfterRollback raises it to the caller); outside one it is
// ReportErrors.
template <class Step>
bool ReportErrorsAfterRollback(Step&& step, bool shortForm = false)
{
    return ReportErrorsWith(
        [shortForm](int number, const QString& description) {
            ShowAfterRollback([=] { ShowReportedError(number, description, shortForm); });
        },
        std::forward<Step>(step));
}

// The same with "Error " + number + " in " + procedure + ": " + description, for the handlers whose
// message names them.
template <class Step>
bool ReportErrorsIn(const char* procedure, Step&& step)
{
    return ReportErrorsWith(
        [procedure](int number, const QString& description) {
            ShowErrorMessageIn(QString::fromLatin1(procedure), number, description);
        },
        std::forward<Step>(step));
}

// The same with "Error " + number + " : " + description under a title of the window's own.
template <class Step>
bool ReportErrorsTitled(const QString& title, Step&& step)
{
    const CommandScope command;
    try {
        step();
        return true;
    } catch (const MessageAfterRollback& message) {
        if (SessionInTransaction())
            throw;
        message.show();
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, title);
    }
    return false;
}

// Logs an error passed over on purpose: its number and text, at info level of the category.
void LogIgnoredError(const QLoggingCategory& category, const std::exception& e);

namespace detail {

template <class First, class... Rest, class Step>
bool IgnoreEach(const QLoggingCategory& category, Step& step)
{
    try {
        if constexpr (sizeof...(Rest) == 0) {
            step();
            return true;
        } else {
            return IgnoreEach<Rest...>(category, step);
        }
    } catch (const MessageAfterRollback&) {
        throw;
    } catch (const First& e) {
        LogIgnoredError(category, e);
    }
    return false;
}

} // namespace detail

// Runs a step whose failure is passed over on purpose: the caller goes on as if it had not run, or shows
// a message of its own. An error ends the step and is logged through the folder's logging category
// (seen with QT_LOGGING_RULES="quorvel.*.info=true"). Returns false after an error. Only errors of the
// types listed are passed over (IgnoreErrors<db::Error>: the engine's; none listed: any exception);
// others go on to the caller.
template <class... Ignored, class Step>
bool IgnoreErrors(const QLoggingCategory& category, Step&& step)
{
    const CommandScope command;
    if constexpr (sizeof...(Ignored) == 0)
        return detail::IgnoreEach<std::exception>(category, step);
    else
        return detail::IgnoreEach<Ignored...>(category, step);
}

} // namespace quorvel
