#pragma once

#include <QObject>
#include <QPointer>

#include <initializer_list>
#include <utility>
#include <vector>

class QAbstractButton;

namespace quorvel::ui {

class ListView;

// The buttons of a window that act on the row chosen in a list (Edit, Copy, Delete, an OK that takes the row). Each
// is enabled only while its window enables it and a row of the list is chosen, selected and drawn so: a refill, the
// chosen row removed or the selection cleared disables them until a row is chosen again, and what the window enables
// meanwhile (a Click, a search that found rows) waits for that. The window enables and disables these buttons here,
// never on the button itself:
//
//     m_rowCommands = new ui::RowCommands(SpareListView, {cmdEdit, cmdCopy, cmdDelete});
//     m_rowCommands->setEnabled(cmdEdit, true);   // shown once a row is chosen
class RowCommands : public QObject {
    Q_OBJECT
public:
    // The buttons start with the state the window gave them; they live at least as long as the list.
    RowCommands(ListView* list, std::initializer_list<QAbstractButton*> buttons);

    void add(QAbstractButton* button);
    // The window's own state of a button, which the button shows while a row is chosen. A button not given to these
    // commands throws std::logic_error.
    void setEnabled(QAbstractButton* button, bool enabled);
    void setEnabled(std::initializer_list<QAbstractButton*> buttons, bool enabled);
    bool isEnabled(const QAbstractButton* button) const;

private:
    void show();

    ListView* m_list;
    std::vector<std::pair<QPointer<QAbstractButton>, bool>> m_buttons;
};

} // namespace quorvel::ui
