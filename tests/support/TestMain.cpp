#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/sys/NumericLocale.h"
#include "platform/ui/BeforeBox.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Outside a ScriptedDialogs scope no box may appear: a real one would wait for a click forever.
class NoDialogs final : public quorvel::ui::DialogService {
public:
    int messageBox(const QString& text, int style, const QString&) override
    {
        ADD_FAILURE() << "Unexpected message box: " << text.toStdString();
        return quorvel::ui::closeAnswerOf(style);
    }
    QString inputBox(const QString& prompt, const QString&, const QString&) override
    {
        ADD_FAILURE() << "Unexpected input box: " << prompt.toStdString();
        return QString();
    }
    void beep() override {}
};

// A box shown while the program holds the database for writing keeps every other program's save
// waiting until the user closes it, and a box left up long makes their saves give up: no box may come
// then.
void RefuseBoxOverWriteLock()
{
    const auto& database = quorvel::cdata().dbCurrent;
    if (database && database->isOpen() && !database->statementWaiting() &&
        sqlite3_txn_state(database->handle(), nullptr) == SQLITE_TXN_WRITE)
        ADD_FAILURE() << "A box shows while the program holds the database for writing";
}

} // namespace

// Every test program runs Qt on the offscreen platform, with a QApplication so windows can be built; a test of what
// only a display has runs with the arguments "-platform xcb" on an X server of its own.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quorvel::sys::UseCNumericLocale();
    // The writers' and readers' programs run a second time with the C library's numbers in a locale
    // with a decimal comma: what they write and read must not change.
    if (const QByteArray numeric = qgetenv("QUORVEL_TEST_C_NUMERIC"); !numeric.isEmpty()) {
        if (!std::setlocale(LC_NUMERIC, numeric.constData())) {
            std::printf("Skipped: the C library cannot make the locale %s (scripts/setup-deps generates it when "
                        "run as root).\n",
                        numeric.constData());
            return 77;
        }
    }
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    ::testing::InitGoogleTest(&argc, argv);
    NoDialogs noDialogs;
    quorvel::ui::setDialogService(&noDialogs);
    quorvel::ui::setBeforeBox(RefuseBoxOverWriteLock);
    const int result = RUN_ALL_TESTS();
    quorvel::ui::setBeforeBox({});
    quorvel::ui::setDialogService(nullptr);
    return result;
}
