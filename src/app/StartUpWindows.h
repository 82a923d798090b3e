#pragma once

#include <functional>

namespace quorvel {

// The windows of other subsystems that the main window's start-up opens. Each subsystem fills in
// its own entries from the registration function that main.cpp calls; an empty entry is passed over.
struct StartUpWindows {
    // The company editor in add mode, captioned "Operating Company Details", shown without waiting.
    std::function<void()> openCompanyEditorForAdd;
    // The default-values editor, shown without waiting.
    std::function<void()> openDefaults;
    // The SPIR overview of the session's current project.
    std::function<void()> openOverview;
};

StartUpWindows& startUpWindows();

} // namespace quorvel
