#pragma once

namespace quorvel {

class mdiMainForm;

// Connects the main window's export command and the SPIR form commands, which open the SPIR
// properties dialog.
void RegisterExchange(mdiMainForm& mainForm);

} // namespace quorvel
