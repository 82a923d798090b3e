#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs Qt on the offscreen platform, with a QApplication so windows can be built.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
