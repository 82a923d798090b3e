#pragma once

#include "platform/ui/Dialogs.h"

#include <QStringList>

namespace quorvel::test {

// Takes the place of the dialog service while it lives and answers every box, keeping the texts
// shown: for a program whose boxes are answered at once, and for a box whose text holds what only
// the system gives (an error's description). A box is answered as closing it would, or Yes (OK where
// it has no Yes).
class AnsweringDialogs final : public ui::DialogService {
public:
    enum class Answer { Closing, YesOrOk };
    explicit AnsweringDialogs(Answer answer = Answer::Closing) : m_answer(answer), m_previous(ui::setDialogService(this)) {}
    ~AnsweringDialogs() override { ui::setDialogService(m_previous); }
    AnsweringDialogs(const AnsweringDialogs&) = delete;
    AnsweringDialogs& operator=(const AnsweringDialogs&) = delete;

    int messageBox(const QString& text, int style, const QString&) override
    {
        shown << text;
        if (m_answer == Answer::YesOrOk)
            return ui::answersOf(style).contains(ui::vbYes) ? ui::vbYes : ui::vbOK;
        return ui::closeAnswerOf(style);
    }
    QString inputBox(const QString& prompt, const QString&, const QString&) override
    {
        shown << prompt;
        return QString();
    }
    void beep() override {}

    // The texts of the boxes shown, in order.
    QStringList shown;

private:
    Answer m_answer;
    ui::DialogService* m_previous;
};

} // namespace quorvel::test
