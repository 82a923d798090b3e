#pragma once

namespace quorvel {

class mdiMainForm;

// Connects the main window's menu items whose commands live in this folder: the order requisition and
// stock proposal per SPIR, the generic requisition and the stock-proposal export.
void RegisterAdvice(mdiMainForm& mainForm);

} // namespace quorvel
