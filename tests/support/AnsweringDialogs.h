#pragma once

#include "platform/ui/Dialogs.h"

#include <QStringList>

namespace quorvel::test {

// Takes the place of the dialog service while it lives and answers every box as closing it would,
// keeping the texts shown: for a program whose boxes are answered at once, and for a box whose text
// holds what only the system gives (an error's description).
class AnsweringDialogs final : public ui::DialogService {
public:
    AnsweringDialogs() : m_previous(ui::setDialogService(this)) {}
    ~AnsweringDialogs() override { ui::setDialogService(m_previous); }
    AnsweringDialogs(const AnsweringDialogs&) = delete;
    AnsweringDialogs& operator=(const AnsweringDialogs&) = delete;

    int messageBox(const QString& text, int style, const QString&) override
    {
        shown << text;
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
    ui::DialogService* m_previous;
};

} // namespace quorvel::test
