#include "platform/ui/Controls.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using quorvel::ui::ButtonRoles;

namespace {

struct Window {
    QWidget window;
    QComboBox* combo = new QComboBox(&window);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &window);
    QPushButton* cancel = new QPushButton(QStringLiteral("Cancel"), &window);
    ButtonRoles roles{&window, ok, cancel};
    int oks = 0;
    int cancels = 0;

    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(combo);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        combo->addItems({QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("GBP")});
        QObject::connect(ok, &QPushButton::clicked, [this] { ++oks; });
        QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancels; });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        combo->setFocus();
    }

    QWidget* openList()
    {
        combo->showPopup();
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_NE(popup, nullptr);
        return popup && popup->focusWidget() ? popup->focusWidget() : popup;
    }
};

} // namespace

TEST(ButtonRoles, EnterAndEscapeAnswerTheWindowsButtons)
{
    Window w;
    QTest::keyClick(w.combo, Qt::Key_Return);
    QTest::keyClick(w.combo, Qt::Key_Enter);
    QTest::keyClick(w.combo, Qt::Key_Escape);
    EXPECT_EQ(w.oks, 2);
    EXPECT_EQ(w.cancels, 1);
}

TEST(ButtonRoles, EnterInAnOpenListTakesTheChoiceOnly)
{
    Window w;
    QWidget* list = w.openList();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(w.oks, 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(w.combo->currentText(), QStringLiteral("USD"));
}
