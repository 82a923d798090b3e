#pragma once

#include <QList>
#include <QString>

namespace quorvel::ui {

// Buttons, icon and default button of a message box, added together as in VB.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

// The answers of a message box.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

inline constexpr int buttonsOf(int style)
{
    return style & 0x0F;
}
inline constexpr int iconOf(int style)
{
    return style & 0xF0;
}
inline constexpr int defaultButtonOf(int style)
{
    return style & 0xF00;
}

// The answers a box of this style can give, in the order its buttons stand.
QList<int> answersOf(int style);
// The answer the box gives when the Enter key is pressed at once: its default button's.
int defaultAnswerOf(int style);
// The answer of closing the box without pressing a button (its close box or Escape): Cancel where
// there is a Cancel button, OK for a box with OK alone, and 0 for Yes/No and Abort/Retry/Ignore,
// which cannot be closed that way.
int closeAnswerOf(int style);

// Everything that asks the user something goes through one service, so tests can put a scripted
// one in its place.
class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows a message box and returns the answer (vbOK ... vbNo).
    virtual int messageBox(const QString& text, int style, const QString& title) = 0;
    // Shows an input box and returns the typed text; Cancel gives an empty text.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // Sounds the system beep.
    virtual void beep() = 0;
};

// The service in use: the one last installed, else the real one with Qt's dialogs.
DialogService& dialogService();
// Puts a service in place and returns the one it replaces; nullptr brings back the real one.
DialogService* setDialogService(DialogService* service);

// A message box; an empty title gives the program's title.
int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = QString());
// An input box; an empty title gives the program's title. Cancel gives an empty text.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());
void Beep();

// "Quorvel": the title of the boxes that name none.
QString programTitle();

} // namespace quorvel::ui
