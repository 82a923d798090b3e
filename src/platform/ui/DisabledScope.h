#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

namespace quorvel::ui {

// Disables a control, or a whole window, while a command runs, so that no click or key reaches it
// meanwhile; it is enabled again (or left disabled, when it was disabled before) as the scope ends.
// Qt takes the focus away from a control it disables, where the control it stands in for keeps it:
// when the control, or a control inside it, held the focus, that control has it back afterwards,
// unless the command or the user put the focus on another control of the window meanwhile.
// A null control: nothing is disabled.
class DisabledScope {
public:
    explicit DisabledScope(QWidget* control);
    ~DisabledScope();
    DisabledScope(const DisabledScope&) = delete;
    DisabledScope& operator=(const DisabledScope&) = delete;

private:
    class FocusWatch;

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_held; // the control that had the focus of the window when disabled
    bool m_wasEnabled = false;
    std::unique_ptr<FocusWatch> m_watch;
};

} // namespace quorvel::ui
