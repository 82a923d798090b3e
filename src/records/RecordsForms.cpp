#include "records/RecordsForms.h"

#include "app/ErrorInfo.h"
#include "app/TextHelpers.h"
#include "app/mdiMainForm.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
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
    ui::registerForm(form);
    form->setAttribute(Qt::WA_DeleteOnClose);
    mdiMainForm* main = mdiMainForm::instance();
    if (main && !qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        // The size the window gave itself is its outer size, which the frame takes over.
        const QSize size = form->size();
        QMdiSubWindow* frame = main->mdiArea()->addSubWindow(form);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->resize(size);
    }
    ui::activateForm(form);
}

void SizeWindowTwips(QWidget* form, int width, int height)
{
    QWidget* outer = form;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        outer = frame;
    if (outer->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    outer->resize(ui::twipsToPixels(width), ui::twipsToPixels(height));
}

void ReportUnexpectedError(const std::exception& e, const QString& title)
{
    const ErrorInfo info = ErrorInfoOf(e);
    ui::MsgBox(QStringLiteral("Error ") + QString::number(info.number) + QStringLiteral(" : ") + info.description,
               ui::vbCritical, title);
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
