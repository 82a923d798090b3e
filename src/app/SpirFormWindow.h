#pragma once

namespace quorvel {

// What other windows call on the open "Add SPIR" form. The form implements it; other subsystems reach
// the loaded form through LoadedSpirForm() and never include the records' folder.
class SpirFormWindow {
public:
    virtual ~SpirFormWindow() = default;

    // Fills the advisor list again from the persons.
    virtual void SpAdvisorRequery() = 0;
};

// The loaded SPIR form; nullptr when it is not open.
SpirFormWindow* LoadedSpirForm();

} // namespace quorvel
