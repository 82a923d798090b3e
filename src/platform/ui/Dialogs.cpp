#include "platform/ui/Dialogs.h"

#include "platform/ui/BeforeBox.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include <utility>

namespace quorvel::ui {

namespace {

// A message box that, like VB's, ignores its close box and Escape when it has no answer for them.
class VbMessageBox : public QMessageBox {
public:
    explicit VbMessageBox(bool closable, QWidget* parent) : QMessageBox(parent), m_closable(closable)
    {
        if (!closable)
            setWindowFlag(Qt::WindowCloseButtonHint, false);
    }

    void reject() override
    {
        if (m_closable)
            QMessageBox::reject();
    }

protected:
    // The box settles its size as it shows, after Qt placed it for the size it had before; placed
    // again here, before it appears, it stands over the middle of its owner.
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        // The box fixes its size as it shows, for its text and buttons: a short text would leave too
        // little of the title bar for the title.
        if (const int titled = titleBarWidth(windowTitle()); width() < titled)
            setFixedWidth(titled);
        centreOver(this, parentWidget());
    }

    void closeEvent(QCloseEvent* event) override
    {
        if (!m_closable) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_closable && event->matches(QKeySequence::Cancel))
            return;
        QMessageBox::keyPressEvent(event);
    }

private:
    bool m_closable;
};

QMessageBox::StandardButton standardButtonOf(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon qtIconOf(int style)
{
    switch (iconOf(style)) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Texts built with CR LF line breaks show as lines.
QString displayText(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

class QtDialogService final : public DialogService {
    // While a box waits for an answer it shows the arrow, also when the program shows the hourglass.
    struct ArrowPointer {
        ArrowPointer() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
        ~ArrowPointer() { QGuiApplication::restoreOverrideCursor(); }
    };

public:
    int messageBox(const QString& text, int style, const QString& title) override
    {
        const QList<int> answers = answersOf(style);
        const int closeAnswer = closeAnswerOf(style);
        VbMessageBox box(closeAnswer != 0, ownerWindow());
        box.setWindowTitle(title);
        box.setText(displayText(text));
        box.setTextFormat(Qt::PlainText);
        box.setIcon(qtIconOf(style));
        QHash<QAbstractButton*, int> answerOf;
        for (int answer : answers) {
            QPushButton* button = box.addButton(standardButtonOf(answer));
            answerOf.insert(button, answer);
            if (answer == defaultAnswerOf(style))
                box.setDefaultButton(button);
            if (answer == closeAnswer)
                box.setEscapeButton(button);
        }
        {
            ArrowPointer arrow;
            box.exec();
        }
        return answerOf.value(box.clickedButton(), closeAnswer != 0 ? closeAnswer : answers.constFirst());
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        QInputDialog dialog(ownerWindow());
        dialog.setWindowTitle(title);
        dialog.setLabelText(displayText(prompt));
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(defaultText);
        dialog.setMinimumWidth(titleBarWidth(title));
        ArrowPointer arrow;
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        return dialog.textValue();
    }

    void beep() override { QApplication::beep(); }
};

QtDialogService& realService()
{
    static QtDialogService service;
    return service;
}

DialogService* g_service = nullptr;

std::function<void()>& beforeBox()
{
    static std::function<void()> action;
    return action;
}

} // namespace

QList<int> answersOf(int style)
{
    switch (buttonsOf(style)) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int defaultAnswerOf(int style)
{
    const QList<int> answers = answersOf(style);
    const int index = defaultButtonOf(style) >> 8;
    // A default button beyond the last one falls back to the first, as the system does.
    return index < answers.size() ? answers.at(index) : answers.constFirst();
}

int closeAnswerOf(int style)
{
    const QList<int> answers = answersOf(style);
    if (answers.contains(vbCancel))
        return vbCancel;
    return answers.size() == 1 ? vbOK : 0;
}

DialogService& dialogService()
{
    return g_service ? *g_service : realService();
}

DialogService* setDialogService(DialogService* service)
{
    DialogService* previous = g_service;
    g_service = service;
    return previous;
}

QString programTitle()
{
    return QStringLiteral("Quorvel");
}

std::function<void()> setBeforeBox(std::function<void()> action)
{
    return std::exchange(beforeBox(), std::move(action));
}

void BeforeBox()
{
    if (beforeBox())
        beforeBox()();
}

int MsgBox(const QString& text, int style, const QString& title)
{
    BeforeBox();
    return dialogService().messageBox(text, style, title.isEmpty() ? programTitle() : title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    BeforeBox();
    return dialogService().inputBox(prompt, title.isEmpty() ? programTitle() : title, defaultText);
}

void Beep()
{
    dialogService().beep();
}

} // namespace quorvel::ui
