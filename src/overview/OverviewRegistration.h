#pragma once

namespace quorvel {

class mdiMainForm;

// Connects the Supplier menu's commands to the main window's items and lets the start-up open the
// overview.
void RegisterOverview(mdiMainForm& mainForm);

// The Supplier menu's commands.
void mnuSpirOverview_Click();
void mnuEquipment_Click();
void mnuSpareParts_Click();
void mnuOptionCopySPIR_Click();
void mnuOptionCopyEquipment_Click();
void mnuOptionDelete_Click();
void mnuOptionsRefresh_Click();
void mnuSearch_Click();
void mnuSparePartAdvice_Click();
void mnuManSpareParts_Click();

} // namespace quorvel
