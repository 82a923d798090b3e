#include "tables/FormSupport.h"

#include "app/TextHelpers.h"
#include "app/mdiMainForm.h"
#include "platform/db/Error.h"
#include "platform/runtime/Error.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/FormsRegistry.h"

#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>

namespace quorvel {

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

ui::TextBox* NewTextBox(QWidget* parent, const char* name, int maxLength)
{
    auto* t = new ui::TextBox(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setMaxLength(maxLength);
    t->setEnabled(false);
    return t;
}

std::tuple<QGroupBox*, ui::FlexGrid*, QPushButton*, QPushButton*, QPushButton*>
NewEditorFrame(QWidget* parent, const QString& caption)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new ui::FlexGrid(frame);
    grid->setObjectName(QStringLiteral("ConfigGrid"));
    return {frame, grid, NewButton(frame, "cmdAdd", QStringLiteral("&Add")),
            NewButton(frame, "cmdEdit", QStringLiteral("Ed&it")), NewButton(frame, "cmdDelete", QStringLiteral("De&lete"))};
}

ButtonRoles::ButtonRoles(QWidget* window) : QObject(window)
{
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, window);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { press(m_default); });
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { press(m_cancel); });
}

void ButtonRoles::press(QPushButton* button)
{
    if (button && button->isVisible() && button->isEnabled())
        button->click();
}

} // namespace quorvel
