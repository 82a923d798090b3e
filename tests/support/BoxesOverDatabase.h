#pragma once

#include "platform/ui/Dialogs.h"

#include <QStringList>

namespace quorvel::test {

// True while a connection, of any program, holds the database file alone: no other can open it then.
bool HeldAlone(const QString& database);

// Takes the place of the dialog service while it lives: answers each box Yes (OK where it has no
// Yes), and keeps its text and whether the database file was held alone while the box was up (a box over a file
// held alone keeps every other program out of it for as long as the box stays).
class BoxesOverDatabase final : public ui::DialogService {
public:
    explicit BoxesOverDatabase(const QString& database) : m_database(database), m_previous(ui::setDialogService(this))
    {
    }
    ~BoxesOverDatabase() override { ui::setDialogService(m_previous); }
    BoxesOverDatabase(const BoxesOverDatabase&) = delete;
    BoxesOverDatabase& operator=(const BoxesOverDatabase&) = delete;

    int messageBox(const QString& text, int style, const QString&) override
    {
        shown << text;
        if (HeldAlone(m_database))
            heldAlone << text;
        return ui::answersOf(style).contains(ui::vbYes) ? ui::vbYes : ui::vbOK;
    }
    QString inputBox(const QString& prompt, const QString&, const QString&) override
    {
        shown << prompt;
        return QString();
    }
    void beep() override {}

    // The texts of the boxes shown, in order; those shown while the file was held alone.
    QStringList shown;
    QStringList heldAlone;

private:
    QString m_database;
    ui::DialogService* m_previous;
};

} // namespace quorvel::test
