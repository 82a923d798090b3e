#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace quorvel::test {

// Runs action on the next modal window once it is up (call before the code that shows it).
inline void OnNextModal(std::function<void(QWidget*)> action, int tries = 200)
{
    QTimer::singleShot(tries == 200 ? 0 : 10, [action = std::move(action), tries]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget())
            action(modal);
        else if (tries > 0)
            OnNextModal(std::move(action), tries - 1);
    });
}

} // namespace quorvel::test
