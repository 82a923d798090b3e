#pragma once

namespace quorvel::ui {

// The program's mouse pointer: one state for the whole program, as the screen's pointer is.
enum class MousePointer { Default = 0, Hourglass = 11 };

void setMousePointer(MousePointer pointer);
MousePointer mousePointer();

// Shows the hourglass while it lives; on leaving its scope the pointer goes back to what it was
// before, unless normal() has already restored the default pointer.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // The default pointer from now on (for example before a message box); the scope then leaves
    // the pointer alone.
    void normal();

private:
    MousePointer m_previous;
    bool m_done = false;
};

} // namespace quorvel::ui
