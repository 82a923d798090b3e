#include "exchange/AdvisorImport.h"

#include "app/CApplication.h"
#include "app/DateHelpers.h"
#include "app/ImportRun.h"
#include "exchange/AdvisorImportRun.h"
#include "exchange/ExchangeGroupLines.h"
#include "exchange/SupplierImport.h"
#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "upgrade/Upgrade.h"

#include <QScopeGuard>

namespace quorvel {

namespace {

// What an error of the run shows; the log takes no line of it.
ImportRun::Failure importFailure(int number, const QString& description)
{
    if (number == -2147211472)
        return {};
    if (number == runtime::Error::PermissionDenied)
        return {QStringLiteral("Er kan niet naar diskette geschreven worden."), ui::vbExclamation, QString(), false};
    return {QStringLiteral("Error ") + QString::number(number) + QStringLiteral(": ") + description, ui::vbExclamation,
            QString(), false};
}

} // namespace

SpirImportResult StartImportAdvisorSpir(const QString& fileName, bool multiple, bool overwriteAll,
                                        qint32& importedSpirId)
{
    importedSpirId = 0;
    db::Database& database = *cdata().dbCurrent;
    SetDateFormat(QString());
    const auto forgetDateOrder = qScopeGuard([] { SetDateFormat(QString()); });
    ImportRun run(ImportKind::AdvisorSpir,
                  ImportProgress::counting(multiple ? QStringLiteral("Importing Multiple Advisor Spirs")
                                                    : QStringLiteral("Importing Advisor Spir")),
                  importFailure);
    qint32 stored = 0;
    qint32 current = 0;
    bool currentExisted = false;
    bool stoppedByUser = false;
    const bool completed = run.run(fileName, [&] {
        sys::TextFileReader file(fileName);
        // Each group is a transaction, which the reader begins once the group's SPIR is chosen.
        AdvisorImportRun reader(database, run, multiple, overwriteAll);
        const auto remember = qScopeGuard([&] {
            current = reader.spirId();
            currentExisted = reader.spirExisted();
            stoppedByUser = reader.stoppedByUser();
        });
        // Each group is kept whole once its last line is read.
        const auto commitGroup = [&] {
            if (!reader.writing())
                return;
            reader.finishGroup();
            reader.commitWrites();
            if (reader.spirId() != 0)
                stored = reader.spirId();
        };
        qint64 lineNo = 0;
        while (!file.atEnd()) {
            ++lineNo;
            const QString line = file.lineInput();
            const bool empty = runtime::Trim(line).isEmpty();
            if (empty && multiple) {
                commitGroup();
                reader.startGroup();
                lineNo = 0;
            }
            if (empty)
                continue;
            HandGroupLine(reader, run, lineNo, line);
            run.lineDone();
        }
        const bool lastGroup = reader.writing();
        if (lastGroup)
            reader.finishGroup();
        run.complete();
        // A log that cannot be written to its end fails the run before the last group is kept.
        run.log().close();
        if (lastGroup) {
            reader.commitWrites();
            if (reader.spirId() != 0)
                stored = reader.spirId();
        }
    });
    // Unused duplicates of the companies the file named go once the file is read.
    if (completed)
        CompanyCleanUp(false, false);
    importedSpirId = currentExisted ? current : stored;
    strImportedSpirID() = importedSpirId == 0 ? QString() : QString::number(importedSpirId);
    if (completed)
        return SpirImportResult::Completed;
    return stoppedByUser ? SpirImportResult::StoppedByUser : SpirImportResult::Failed;
}

bool ImportProjectFile(const QString&)
{
    return false;
}

} // namespace quorvel
