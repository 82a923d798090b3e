#pragma once

namespace quorvel {

class mdiMainForm;

// Connects the Tables menu's commands whose windows this subsystem has, and gives the start-up its
// way to the company editor and the default-values window.
void RegisterTables(mdiMainForm& mainForm);

// The Tables menu's commands.
void mnuDefaultValues_Click();
void mnuSuppManuf_Click();
void mnuClassif_Click();
void mnuCurrencies_Click();
void mnuMaterial_Click();
void mnuPartIndicator_Click();
void mnuTypeIndicator_Click();
void mnuUnitsofMeasure_Click();
void mnuAbbrevTable_Click();
void mnuObjectTable_Click();
void mnuUpdateUnitsofMeasure_Click();
void mnutableOrigManuf_Click();
void mnuPassword_Click();
void mnuPersons_Click();
void mnuTablesConfiguration_Click();
void mnuProjects_Click();

// What the start-up opens: the company editor in add mode, captioned "Operating Company Details",
// and the default-values window.
void OpenCompanyEditorForAdd();
void OpenDefaultValues();

} // namespace quorvel
