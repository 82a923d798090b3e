#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TextBox.h"
#include "support/WholeControls.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <gtest/gtest.h>

#include <functional>

using namespace quorvel;

// A control kept wide enough for a number of characters shows a value of that length whole in its own
// font: in a layout that would squeeze it, and placed where a design leaves it too narrow (it grows to
// the right). A caption fitted to its text shows it whole.
TEST(ControlWidth, AControlShowsAValueOfItsLengthWhole)
{
    const struct {
        const char* kind;
        std::function<QWidget*(QWidget*)> make;
    } kinds[] = {
        {"text box", [](QWidget* w) { return ui::textBox(w, "txtName", 30); }},
        {"list", [](QWidget* w) { return ui::comboBox(w, "cmbName", ui::ComboBox::DropdownList); }},
        {"combo box", [](QWidget* w) { return ui::comboBox(w, "cmbName", ui::ComboBox::Dropdown); }},
        {"value", [](QWidget* w) { return ui::valueLabel(w, "lblName"); }},
    };
    const QString widest(30, QLatin1Char('X'));
    const QString name = QStringLiteral("INTERNATIONAL PUMPS & VALVES L");
    for (const int points : {0, 14}) {
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(k.kind) + " at " + std::to_string(points) + " pt");
            QWidget window;
            if (points)
                window.setFont(QFont(window.font().family(), points));
            QWidget* laidOut = k.make(&window);
            auto* row = new QHBoxLayout(&window);
            row->addWidget(laidOut, 1);
            row->addWidget(new QLabel(QStringLiteral("beside"), &window), 4);
            QWidget* placed = k.make(&window);
            placed->setGeometry(10, 60, 40, placed->sizeHint().height());
            ui::showCharacters(laidOut, 30);
            ui::showCharacters(placed, 30);
            window.resize(80, 100);
            window.show();
            QApplication::processEvents();
            for (const QString& text : {widest, name}) {
                EXPECT_TRUE(ui::showsWhole(laidOut, text)) << text.toStdString();
                EXPECT_TRUE(ui::showsWhole(placed, text)) << text.toStdString();
            }
            EXPECT_EQ(placed->pos(), QPoint(10, 60));
        }
    }

    QWidget window;
    QLabel* caption = ui::caption(&window, QStringLiteral("Commission"));
    caption->setGeometry(10, 10, 20, 17);
    ui::fitCaption(caption);
    EXPECT_TRUE(ui::showsWhole(caption, caption->text()));
    EXPECT_EQ(caption->pos(), QPoint(10, 10));
}
