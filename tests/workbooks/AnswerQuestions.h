#pragma once

#include "app/frmQuestionYesNoYestoAll.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace quorvel::test {

// Answers the coming overwrite questions in turn ("Yes", "No", "YesToAll"), recording each question and,
// with dialogs, how many message boxes had been shown before it.
inline void answerQuestions(QStringList answers, QStringList* asked, const ScriptedDialogs* dialogs = nullptr,
                     QList<qsizetype>* boxesBefore = nullptr, int tries = 200)
{
    if (answers.isEmpty())
        return;
    QTimer::singleShot(tries == 200 ? 0 : 10, [answers, asked, dialogs, boxesBefore, tries]() mutable {
        auto* question = qobject_cast<frmQuestionYesNoYestoAll*>(QApplication::activeModalWidget());
        if (!question) {
            if (tries > 0)
                answerQuestions(answers, asked, dialogs, boxesBefore, tries - 1);
            return;
        }
        asked->append(question->strVraag);
        if (dialogs && boxesBefore)
            boxesBefore->append(dialogs->shown().size());
        const QString answer = answers.takeFirst();
        answerQuestions(answers, asked, dialogs, boxesBefore);
        (answer == QLatin1String("Yes")  ? question->btnYes
         : answer == QLatin1String("No") ? question->btnNo
                                         : question->btnYestoAll)
            ->click();
    });
}

} // namespace quorvel::test
