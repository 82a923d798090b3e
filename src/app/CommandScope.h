#pragma once

namespace quorvel {

// One command of the user's (a click, a key, a menu item, the start-up's open of the database) as far
// as its waits for another program's write go. A wait the user gave up holds for the rest of the
// command: its later statements give up at once, so that one click waits once; and the command says
// once that the database is busy. Both end with the command, wherever it ran.
//
// The error boundary (ReportErrors, IgnoreErrors) opens a scope around each step. The outermost scope
// begins a command, and so does a scope begun in a deeper event loop than the running command (a
// handler of a modal dialog the command shows); a scope begun at the same loop level inside a command
// is part of it. Code that runs a command of its own within another (each open of the Select Database
// dialog's files) begins one explicitly.
class CommandScope {
public:
    enum Kind {
        JoinOrBegin, // part of the running command, or a new one as above
        Begin,       // a new command
    };
    explicit CommandScope(Kind kind = JoinOrBegin);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

    // True after a wait of the running command was given up (none running: false).
    static bool waitGivenUp();
    // Marks the running command's waits as given up; with none running nobody remembers it.
    static void giveUpWaits();
    // True the first time the running command asks, and always outside a command: it says now that
    // the database is busy.
    static bool firstToTellBusy();

private:
    CommandScope* m_outer = nullptr;
    bool m_begun = false;
    int m_loopLevel = 0;
    bool m_givenUp = false;
    bool m_told = false;
};

} // namespace quorvel
