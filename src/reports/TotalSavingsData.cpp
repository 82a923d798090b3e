/*
 * Adds up, for each SPIR of the current project, what the supplier's, the advised and the ordered
 * quantities cost, and writes one row per SPIR with advice under a new print job.
 * WriteTotalSavingsData reads the lines sorted by SPIR and closes a sum whenever the SPIR changes,
 * so it depends on that sort order. TotalSpirSavings prints the finished job and then deletes its
 * rows, which exist only for that printout.
 */
#include "reports/ReportData.h"

#include "app/CApplication.h"
#include "app/DateHelpers.h"
#include "app/RecordIdentity.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

#include <optional>

namespace quorvel {

namespace {

// A quantity field's number: 0 when it is Null or blank, else the stored number (a text that is no
// number ends the run).
double quantityOf(const QVariant& value)
{
    // Blank text is caught here because it would otherwise reach the number conversion, which ends
    // the run for text that is no number.
    if (IsNull(value) || runtime::Trim(value.toString()).isEmpty())
        return 0;
    return runtime::StoredDbl(value);
}

// Running totals of one SPIR, already divided by the exchange rate so that lines in different
// currencies can be added. advice tells whether the SPIR gets a row.
struct Sums {
    double supplInit = 0, supplNorm = 0, advInit = 0, advNorm = 0, ordered = 0;
    bool advice = false;
};

} // namespace

ReportRun WriteTotalSavingsData()
{
    CApplication& app = cdata();
    db::Database& database = *app.dbCurrent;
    ui::WaitCursor wait;
    // Shared by both guarded steps; the cursor returns to normal before the message appears.
    auto showError = [&](int number, const QString& description) {
        wait.normal();
        ShowErrorMessage(number, description);
    };

    // The project's lines with their SPIR's own supplier record and its currency, SPIR by SPIR.
    db::Recordset lines;
    if (!ReportErrorsWith(showError, [&] {
            // The inner joins drop lines whose supplier record or currency has no match. SPIRID
            // has to stay the sort key, or one SPIR would be closed several times.
            lines = database.openRecordset(
                QStringLiteral("SELECT SpirSpare.SupplInit, SpirSpare.AdvInit, SpirSpare.SupplNorm, SpirSpare.AdvNorm, "
                               "SpareSuppl.SupplPrice, SpareSuppl.Currency, Currencie.EXCHANGERATE, SPIR.SPIRID, "
                               "SPIR.SPIRDescrip, Project.PROJECTNAME, SpirSpare.OrderQnty "
                               "FROM Currencie INNER JOIN SpareSuppl ON Currencie.ISOCODE = SpareSuppl.Currency "
                               "INNER JOIN SpirSpare ON SpareSuppl.SpareSupplID = SpirSpare.SupplierID "
                               "INNER JOIN SPIR ON SPIR.SPIRID = SpirSpare.SPIRID "
                               "INNER JOIN Project ON Project.PROJECTCODE = SPIR.ProjectCode "
                               "WHERE Project.PROJECTCODE = ? ORDER BY SPIR.SPIRID"),
                {app.strProjectCode});
        }))
        return {ReportRun::Failed, 0};
    if (lines.eof()) {
        wait.normal();
        ui::MsgBox(QStringLiteral("No spareparts that are belonging to a SPIR."), ui::vbInformation);
        return {};
    }

    ReportRun run;
    const bool written = ReportErrorsWith(showError, [&] {
        db::TransactionGuard transaction(*app.wspCurrent);
        // Starting with the first line's SPIR keeps the first round of the loop from closing an
        // empty sum.
        qint32 spirId = lines[QStringLiteral("SPIRID")].toInt();
        Sums sums;
        auto closeSpir = [&] {
            // The job number is taken when the first SPIR is closed, with or without advice, so a
            // run that was written has asked for one even if no row resulted.
            if (run.job == 0)
                run.job = GetNextPrintJobID();
            if (sums.advice) {
                auto money = [](double value) { return FormatNumberText(value, 2).toDouble(); };
                database.execute(QStringLiteral("INSERT INTO [Temp_Report_5] ([SpirId], [PrintJobId], [SupplInit], "
                                                "[SupplNorm], [AdvInit], [AdvNorm], [SavingsInit]) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                 {spirId, run.job, money(sums.supplInit), money(sums.supplNorm), money(sums.advInit),
                                  money(sums.advNorm), money(sums.ordered)});
            }
            // Cleared whether or not a row was written, so that nothing runs over into the next
            // SPIR.
            sums = Sums();
        };
        for (; !lines.eof(); lines.moveNext()) {
            const qint32 lineSpir = lines[QStringLiteral("SPIRID")].toInt();
            if (lineSpir != spirId) {
                closeSpir();
                spirId = lineSpir;
            }
            const QVariant price = runtime::NotNull(lines[QStringLiteral("SupplPrice")]);
            const double rate = runtime::StoredDbl(lines[QStringLiteral("EXCHANGERATE")]);
            // A quantity of 3 at price 50 and rate 2 counts as 75. The price must be a number and
            // the rate other than 0 even where the quantity is blank, since both are used
            // regardless.
            auto value = [&](const char* field) {
                const double quantity = quantityOf(lines[QString::fromLatin1(field)]);
                if (rate == 0)
                    throw runtime::Error(runtime::Error::DivisionByZero);
                return quantity * runtime::StoredDbl(price) / rate;
            };
            // The presence of a text decides, not its value: an advised quantity of 0 is advice
            // too and gives the SPIR its row.
            if (!NullToString(lines[QStringLiteral("AdvInit")]).isEmpty())
                sums.advice = true;
            sums.supplInit += value("SupplInit");
            sums.advInit += value("AdvInit");
            sums.supplNorm += value("SupplNorm");
            sums.advNorm += value("AdvNorm");
            if (!NullToString(lines[QStringLiteral("OrderQnty")]).isEmpty())
                sums.ordered += value("OrderQnty");
        }
        // The loop closes a SPIR only on meeting the next one, so the last is closed here, before
        // the commit that makes all rows permanent.
        closeSpir();
        transaction.commit();
    });
    // After a failure run.job may already hold a number, so callers have to go by the outcome.
    run.outcome = written ? ReportRun::Written : ReportRun::Failed;
    return run;
}

void TotalSpirSavings()
{
    const ReportRun run = WriteTotalSavingsData();
    // Neither a failed run nor one without lines is printed; the user has already had a message
    // for both.
    if (run.outcome != ReportRun::Written)
        return;
    PrintTotalSavings(run.job);
    // The rows are committed: a failing delete is reported on its own and leaves them.
    ReportErrors([&] {
        cdata().dbCurrent->execute(QStringLiteral("DELETE FROM [Temp_Report_5] WHERE [PrintJobId] = ?"), {run.job});
    });
}

} // namespace quorvel
