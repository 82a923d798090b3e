#pragma once

namespace quorvel {

class mdiMainForm;

// Connects the Reports menu's items whose commands live in this folder.
void RegisterReports(mdiMainForm& mainForm);

} // namespace quorvel
