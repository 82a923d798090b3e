/*
 * Turns a caught exception into the number and text a message shows, and holds messages back while
 * the session's database has a transaction open. Inside a transaction the message is thrown as
 * MessageAfterRollback, carrying the function that shows it, instead of being shown on the spot.
 */
#include "app/ErrorInfo.h"
#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/frmWaitForDatabase.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/xl/XlTypes.h"

namespace quorvel {

ErrorInfo ErrorInfoOf(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const db::Error*>(&e))
        return {d->number(), d->description()};
    if (const auto* r = dynamic_cast<const runtime::Error*>(&e))
        return {r->number(), r->description()};
    if (const auto* x = dynamic_cast<const xl::Error*>(&e))
        return {x->number(), x->description()};
    return {0, QString::fromUtf8(e.what())};
}

int ErrorNumber(const std::exception& e)
{
    return ErrorInfoOf(e).number;
}

void ShowUnexpectedError(const std::exception& e, const QString& title)
{
    const ErrorInfo info = ErrorInfoOf(e);
    // When this returns true the general message is left out.
    if (SaidDatabaseBusy(info.number))
        return;
    ui::MsgBox(QStringLiteral("Error ") + QString::number(info.number) + QStringLiteral(" : ") + info.description,
               ui::vbCritical, title);
}

bool SessionInTransaction()
{
    const std::shared_ptr<db::Database>& database = cdata().dbCurrent;
    return database && database->isOpen() && database->transactionLevel() > 0;
}

void ShowAfterRollback(const std::function<void()>& show)
{
    // Does not return to the caller in this case: statements after the call run only outside a
    // transaction.
    if (SessionInTransaction())
        throw MessageAfterRollback(show);
    show();
}

void MsgBoxAfterRollback(const QString& text, int style)
{
    // Captures by value, since the function may travel in the exception and outlive this call's
    // arguments.
    ShowAfterRollback([text, style] { ui::MsgBox(text, style); });
}

void LogIgnoredError(const QLoggingCategory& category, const std::exception& e)
{
    const ErrorInfo info = ErrorInfoOf(e);
    qCInfo(category).noquote() << "error passed over:" << info.number << info.description;
}

} // namespace quorvel
