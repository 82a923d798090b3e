#include "records/RecordsForms.h"

#include "app/ErrorInfo.h"
#include "app/TextHelpers.h"
#include "app/MdiChild.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QPushButton>

namespace quorvel {

ui::TextBox* MakeTextBox(QWidget* parent, const char* name, int maxLength, bool cleanOnLeave)
{
    auto* box = new ui::TextBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    if (cleanOnLeave) {
        QObject::connect(box, &ui::TextBox::LostFocus, box, [box] {
            QString text = box->Text();
            box->setText(CleanText(text));
        });
    }
    return box;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

void ShowRecordsWindow(QWidget* form)
{
    // The size the window gave itself is its outer size, which its frame takes over.
    const QSize size = form->size();
    ShowMdiChild(form);
    if (QWidget* outer = OuterWindow(form); outer != form)
        outer->resize(size);
}

void SizeWindowTwips(QWidget* form, int width, int height)
{
    QWidget* outer = OuterWindow(form);
    if (outer->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    outer->resize(ui::twipsToPixels(width), ui::twipsToPixels(height));
}

bool PressDialogButton(int key, QPushButton* defaultButton, QPushButton* cancelButton)
{
    QPushButton* button = nullptr;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        button = defaultButton;
    else if (key == Qt::Key_Escape)
        button = cancelButton;
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

void SetTabOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace quorvel
