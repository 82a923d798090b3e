#include "exchange/SupplierImport.h"

#include "app/CApplication.h"
#include "app/ImportRun.h"
#include "exchange/ExchangeGroupLines.h"
#include "exchange/SupplierImportRun.h"
#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "upgrade/Upgrade.h"

#include <QScopeGuard>

namespace quorvel {

namespace {

// What an error of the run shows: "Error " + number + ": " + description, or the write-protection
// hint; the log takes no line of it.
ImportRun::Failure importFailure(int number, const QString& description)
{
    if (number == -2147211472)
        return {};
    if (number == runtime::Error::PermissionDenied)
        return {QStringLiteral("Unable to write data.\r\nIf loading from diskette, please check that it is unlocked!"),
                ui::vbExclamation, QString(), false};
    return {QStringLiteral("Error ") + QString::number(number) + QStringLiteral(": ") + description, ui::vbExclamation,
            QString(), false};
}

} // namespace

QString& strImportedSpirID()
{
    static QString id;
    return id;
}

SpirImportResult StartImportSupplierSpir(const QString& fileName, qint32& importedSpirId)
{
    importedSpirId = 0;
    db::Database& database = *cdata().dbCurrent;
    ImportRun run(ImportKind::SupplierSpir, ImportProgress::counting(QStringLiteral("Importing Spir")), importFailure);
    qint32 target = 0;
    bool targetExisted = false;
    bool stoppedByUser = false;
    bool spirStored = false;
    const bool completed = run.run(fileName, [&] {
        sys::TextFileReader file(fileName);
        // The file is one transaction, which the reader begins once its SPIR is chosen.
        SupplierImportRun reader(database, run);
        const auto remember = qScopeGuard([&] {
            target = reader.spirId();
            targetExisted = reader.spirExisted();
            stoppedByUser = reader.stoppedByUser();
        });
        qint64 lineNo = 0;
        while (!file.atEnd()) {
            ++lineNo;
            const QString line = file.lineInput();
            HandGroupLine(reader, run, lineNo, line);
            run.lineDone();
        }
        if (lineNo < 3) {
            // A file that ends before its SPIR record stores nothing.
            run.complete();
            return;
        }
        reader.finish();
        // A log that cannot be written to its end fails the run before anything is kept.
        run.log().close();
        reader.commitWrites();
        spirStored = true;
    });
    // Unused duplicates of the companies the file named go once the file is stored.
    if (spirStored)
        CompanyCleanUp(false, false);
    if (completed || targetExisted)
        importedSpirId = target;
    strImportedSpirID() = importedSpirId == 0 ? QString() : QString::number(importedSpirId);
    if (completed)
        return SpirImportResult::Completed;
    return stoppedByUser ? SpirImportResult::StoppedByUser : SpirImportResult::Failed;
}

} // namespace quorvel
