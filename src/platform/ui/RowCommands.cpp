/*
 * Pairs each button with the state its window wants and combines that with whether the list has a
 * chosen row. add() and setEnabled() change the stored state, chosenRowChanged reports the row,
 * and each ends in show(), which alone writes to the buttons.
 */
#include "platform/ui/RowCommands.h"

#include "platform/ui/ListView.h"

#include <QAbstractButton>
#include <algorithm>
#include <stdexcept>

namespace quorvel::ui {

RowCommands::RowCommands(ListView* list, std::initializer_list<QAbstractButton*> buttons) : QObject(list), m_list(list)
{
    for (QAbstractButton* button : buttons)
        add(button);
    connect(list, &ListView::chosenRowChanged, this, &RowCommands::show);
}

void RowCommands::add(QAbstractButton* button)
{
    // The state the window gave the button itself, whatever its frame's.
    m_buttons.emplace_back(button, !button->testAttribute(Qt::WA_ForceDisabled));
    // Comes after the attribute is read, because show() overwrites it when it disables the button.
    show();
}

void RowCommands::setEnabled(QAbstractButton* button, bool enabled)
{
    const auto held =
        std::find_if(m_buttons.begin(), m_buttons.end(), [button](const auto& entry) { return entry.first == button; });
    if (held == m_buttons.end())
        throw std::logic_error("a button that does not act on the list's chosen row");
    held->second = enabled;
    show();
}

void RowCommands::setEnabled(std::initializer_list<QAbstractButton*> buttons, bool enabled)
{
    for (QAbstractButton* button : buttons)
        setEnabled(button, enabled);
}

// Answers with the stored state, even while no row is chosen; an unknown button gives false.
bool RowCommands::isEnabled(const QAbstractButton* button) const
{
    return std::any_of(m_buttons.begin(), m_buttons.end(),
                       [button](const auto& held) { return held.first == button && held.second; });
}

void RowCommands::show()
{
    const bool chosen = m_list->hasChosenRow();
    for (const auto& [button, own] : m_buttons) {
        // The QPointer turns null once its button is destroyed, while the entry stays.
        if (button)
            button->setEnabled(own && chosen);
    }
}

} // namespace quorvel::ui
