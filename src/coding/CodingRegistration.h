#pragma once

namespace quorvel {

class mdiMainForm;

// Connects the Tables menu's items of the coding windows: the coding grid's column choice and the
// bill-of-material title buttons.
void RegisterCoding(mdiMainForm& mainForm);

void mnuCodeSpKeuzes_Click();
void mnuConfigBoM_Click();

} // namespace quorvel
