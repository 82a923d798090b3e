/*
 * Checks the wrappers that run a step and turn what it throws into a false result; a step that
 * ends normally gives true. The ReportErrors forms show the error in a message box, whose text and
 * buttons the tests script beforehand. IgnoreErrors writes it to a log category instead, and its
 * typed form lets errors that are not listed through. To compare those log lines as text,
 * LogCapture takes over Qt's message handler for as long as it lives.
 */
#include "app/ReportErrors.h"

#include "support/ScriptedDialogs.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace quorvel;

namespace {

// Enabled from warnings up, so info lines are dropped until a test switches them on with a filter
// rule.
Q_LOGGING_CATEGORY(lcTest, "quorvel.test", QtWarningMsg)

struct ErrorCase {
    const char* what;
    std::function<void()> raise;
    QString message;
};

// The log lines written while it lives.
class LogCapture {
public:
    LogCapture()
    {
        // The lines outlive a capture because they are static, so each new one has to start by
        // emptying them.
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    const QStringList& lines() const { return s_lines; }

private:
    // Qt takes a plain function pointer, hence a static function and static lines. Messages of
    // other categories are collected too, and nothing is passed on to the previous handler.
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        s_lines.append(QString::fromLatin1(context.category) + QStringLiteral(": ") + text);
    }
    // Shared by all captures: starting a second one while the first lives would empty the first
    // one's lines.
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

} // namespace

TEST(ReportErrors, EveryErrorEndsTheStepWithItsNumberAndText)
{
    // The first three types carry their own number; a standard exception has none and is shown as
    // number 0.
    const ErrorCase cases[] = {
        {"engine", [] { throw db::Error(3022, QStringLiteral("Duplicate key")); }, "Error 3022 : Duplicate key"},
        {"run-time", [] { throw runtime::Error(13, QStringLiteral("Type mismatch")); }, "Error 13 : Type mismatch"},
        {"workbook", [] { throw xl::Error(1004, QStringLiteral("Cannot open")); }, "Error 1004 : Cannot open"},
        {"other", [] { throw std::runtime_error("out of range"); }, "Error 0 : out of range"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox(c.message, ui::vbCritical, ui::vbOK);
        bool after = false;
        EXPECT_FALSE(ReportErrors([&] {
            c.raise();
            // Reached only if raise() returns, so the flag shows that the throw ended the step and
            // was not merely reported.
            after = true;
        }));
        EXPECT_FALSE(after);
    }
}

TEST(ReportErrors, ShortAndTitledForms)
{
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("3022: Duplicate key"), ui::vbCritical, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("Error 3022 : Duplicate key"), ui::vbCritical, ui::vbOK,
                         QStringLiteral(" Quorvel"));
    // The last argument picks the short form, without the word Error. The titled call keeps the
    // long text and adds the box title.
    EXPECT_FALSE(ReportErrors([] { throw db::Error(3022, QStringLiteral("Duplicate key")); }, true));
    EXPECT_FALSE(
        ReportErrorsTitled(QStringLiteral(" Quorvel"), [] { throw db::Error(3022, QStringLiteral("Duplicate key")); }));
    EXPECT_TRUE(ReportErrors([] {}));
}

TEST(IgnoreErrors, AnErrorIsLoggedWithItsNumberAndNotShown)
{
    test::ScriptedDialogs dialogs; // any message box fails the test
    QLoggingCategory::setFilterRules(QStringLiteral("quorvel.test.info=true"));
    LogCapture log;
    EXPECT_FALSE(IgnoreErrors(lcTest(), [] { throw db::Error(3200, QStringLiteral("Referenced")); }));
    EXPECT_TRUE(IgnoreErrors(lcTest(), [] {}));
    // Filter rules hold for the whole process, so they are replaced before the ASSERT below, which
    // could leave the test early.
    QLoggingCategory::setFilterRules(QString());
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines().front(), QStringLiteral("quorvel.test: error passed over: 3200 Referenced"));
}

TEST(ReportErrors, FormNamingTheProcedure)
{
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 13 in cmdUnitAdd_Click: Type mismatch"), ui::vbCritical, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("Error 0 : out of range"), ui::vbCritical, ui::vbOK);
    EXPECT_FALSE(ReportErrorsIn("cmdUnitAdd_Click", [] { throw runtime::Error(13, QStringLiteral("Type mismatch")); }));
    // Without a number of its own the error keeps the plain text, and the procedure name does not
    // appear.
    EXPECT_FALSE(ReportErrorsIn("cmdUnitAdd_Click", [] { throw std::runtime_error("out of range"); }));
}

TEST(IgnoreErrors, OnlyTheListedErrorsArePassedOver)
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvel.test.info=true"));
    LogCapture log;
    const auto ignoreEngineAndRuntime = [](auto raise) {
        return IgnoreErrors<db::Error, runtime::Error>(lcTest(), raise);
    };
    EXPECT_FALSE(ignoreEngineAndRuntime([] { throw db::Error(3022, QStringLiteral("Duplicate key")); }));
    EXPECT_FALSE(ignoreEngineAndRuntime([] { throw runtime::Error(13, QStringLiteral("Type mismatch")); }));
    // An unlisted error reaches the caller and leaves no log line: the log checked below holds
    // just the two errors passed over above.
    EXPECT_THROW(ignoreEngineAndRuntime([] { throw xl::Error(1004, QStringLiteral("Cannot open")); }), xl::Error);
    // The list belongs to the call: runtime::Error was passed over above, but here only db::Error
    // is listed.
    EXPECT_THROW(IgnoreErrors<db::Error>(lcTest(), [] { throw runtime::Error(5, QStringLiteral("Invalid")); }),
                 runtime::Error);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(log.lines(), QStringList({QStringLiteral("quorvel.test: error passed over: 3022 Duplicate key"),
                                        QStringLiteral("quorvel.test: error passed over: 13 Type mismatch")}));
}
