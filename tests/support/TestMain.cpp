#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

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

} // namespace

// Every test program runs Qt on the offscreen platform, with a QApplication so windows can be built.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    ::testing::InitGoogleTest(&argc, argv);
    NoDialogs noDialogs;
    quorvel::ui::setDialogService(&noDialogs);
    const int result = RUN_ALL_TESTS();
    quorvel::ui::setDialogService(nullptr);
    return result;
}
