/*
 * Handles the request for a printed SPIR form from the project properties dialog. The dialog's
 * entries and the overview's client texts go into the SPIR's report history, then the total units
 * of its parts are recounted and stored, and last the form's header and report rows are built and
 * printed. The two update steps report their own failures and let the request go on, while an
 * error elsewhere goes to the outer handler. The dialog's controls have to be read before it is
 * unloaded.
 */
#include "exchange/mdiProjectProperties.h"

#include "app/CApplication.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/SparePartUnits.h"
#include "exchange/ExchangeStore.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/WaitCursor.h"
#include "reports/Reports.h"

#include <QSet>

namespace quorvel {

namespace {

// A failed update step is told in one message; the request goes on.
void ShowUpdateError(int, const QString&)
{
    // The request still runs under the hourglass, so the pointer is normal just for the message
    // box and is set back afterwards.
    ui::setMousePointer(ui::MousePointer::Default);
    ui::MsgBox(QStringLiteral("An error ocurred while updating the database"), ui::vbInformation);
    ui::setMousePointer(ui::MousePointer::Hourglass);
}

// The lines whose totals could not be counted, told once.
void ShowUncountedParts(const QList<UncountedPart>& parts)
{
    ui::setMousePointer(ui::MousePointer::Default);
    ui::MsgBox(UncountedPartsMessage(parts), ui::vbExclamation);
    ui::setMousePointer(ui::MousePointer::Hourglass);
}

} // namespace

void mdiProjectProperties::RequestSpirForm()
{
    ReportErrorsWith(ShowReportError, [&] {
        ui::WaitCursor wait;
        db::Database& db = *cdata().dbCurrent;
        const qint32 spirId = runtime::CLng(QVariant(SpirID));
        const double adjustment = runtime::CDbl(QVariant(txtPriceadjustment->Text()));
        const QString currency = cmbCurrency->Text().left(3);

        ReportHistory history;
        history.priceAdjustment = adjustment;
        history.currency = currency;
        // The list's item data holds the rate times 100 as a whole number, so 125 gives 1.25. With
        // nothing selected the index is below 0 and the rate is stored as 0.
        history.exchangeRate =
            cmbCurrency->ListIndex() >= 0 ? cmbCurrency->ItemData(cmbCurrency->ListIndex()) / 100.0 : 0;
        if (OverviewWindow* overview = LoadedOverview()) {
            const OverviewWindow::ClientTexts texts = overview->clientTexts();
            history.plantNo = texts.plantNo;
            history.plant = texts.plant;
            history.project = texts.projectName;
            history.operatingCompany = texts.operatingCompany;
        }
        // Each update step rolls its own transaction back when it fails.
        if (ReportErrorsWith(ShowUpdateError, [&] { StoreReportHistory(*cdata().wspCurrent, spirId, history); })) {
            const QList<qint32> parts = SpirPartIds(db, spirId);
            QList<UncountedPart> uncounted;
            ReportErrorsWith(ShowUpdateError, [&] {
                // Counted before the transaction opens, so the transaction spans just the writes.
                const SpirTotalUnits count = CountSpirTotalUnits(spirId);
                QSet<qint32> notCounted;
                for (const UncountedPart& part : count.uncounted)
                    notCounted.insert(part.sparePartId);
                // A line whose part has no use counts 0; one whose count failed keeps its stored total.
                db::TransactionGuard transaction(*cdata().wspCurrent);
                // With parts 4, 5 and 6, a total of 10 for part 4 and part 6 uncounted, part 4
                // gets 10, part 5 gets 0 and part 6 is skipped.
                for (qint32 partId : parts)
                    if (!notCounted.contains(partId))
                        StoreTotalUnits(db, spirId, partId, count.totals.value(partId, 0));
                transaction.commit();
                // Handed out after the commit: when storing fails the list stays empty and the
                // user sees the update error alone.
                uncounted = count.uncounted;
            });
            if (!uncounted.isEmpty())
                ShowUncountedParts(uncounted);
        }

        // Reads txtReason, so it has to come before the dialog is unloaded.
        const QStringList header = SpirFormHeader(db, spirId, currency, txtReason->Text());
        const qint32 job = BuildSpirFormReportData(spirId, currency, adjustment, ReportV400);
        // Job 0 means there is nothing to print; the dialog then stays open.
        if (job == 0)
            return;
        // From here on the code uses locals only, since the dialog and its controls may be gone.
        ui::UnloadForm(this);
        PrintSpirForm(header, spirId, job);
        // The report rows are stored under the job number and are needed until printing has
        // returned.
        DeletePrintJobRows(job);
    });
}

} // namespace quorvel
