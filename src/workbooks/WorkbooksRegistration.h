#pragma once

namespace quorvel {

class mdiMainForm;

// Connects the main window's menu items whose commands live in this folder.
void RegisterWorkbooks(mdiMainForm& mainForm);

} // namespace quorvel
