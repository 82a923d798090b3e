/*
 * Ties four main-window menu items to the advice commands. The two report items call
 * RunStockProposalReport with a different mode text each, while the two items that open a window
 * run inside an error reporter.
 */
#include "advice/AdviceRegistration.h"

#include "advice/mdiExportStock.h"
#include "advice/mdiRequisition.h"
#include "advice/mdiStockProposal.h"
#include "app/MenuCommands.h"
#include "app/ReportErrors.h"

namespace quorvel {

void RegisterAdvice(mdiMainForm& mainForm)
{
    // The names must match the main window's menu items. The export item passes its own handler,
    // so its errors appear as a short message with the information icon.
    ConnectMenuCommands(mainForm, {
        {"mnuReportsSimpleProposal", [] { RunStockProposalReport(QStringLiteral("Simple")); }},
        {"mnuReportsStockProposal", [] { RunStockProposalReport(QStringLiteral("Normal")); }},
        {"mnuOptionsRequisition", [] { ReportErrors([] { mdiRequisition::open(); }); }},
        {"mnuDataExportStockproposal",
         [] { ReportErrorsWith([](int n, const QString& d) { ShowShortErrorMessage(n, d, ui::vbInformation); },
                               [] { mdiExportStock::open(); }); }},
    });
}

} // namespace quorvel
