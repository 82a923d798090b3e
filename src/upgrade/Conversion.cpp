#include "upgrade/Conversion.h"
#include "upgrade/LegacySource.h"
#include "upgrade/UpgradeLog.h"
#include "upgrade/frmConvProgress.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/UpgradeServices.h"
#include "platform/db/Database.h"
#include "platform/db/EngineFiles.h"
#include "platform/db/Error.h"
#include "platform/db/RowReader.h"
#include "platform/db/Schema.h"
#include "platform/db/Values.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/FileStamp.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ReplacedFile.h"
#include "platform/sys/SafeWrite.h"
#include "platform/sys/SharedFolder.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "schema/NewDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>

#include <limits>
#include <optional>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

// The tables a conversion copies, in order, with the key column whose numbers are kept.
struct ConvertedTable {
    const char* name;
    const char* autoNumberKey;
};
const ConvertedTable kConversionList[] = {
    {"TypeIndicator", nullptr}, {"Classif", nullptr},        {"Company", "COMPANYID"},
    {"ConsumptionRate", nullptr}, {"Currencie", nullptr},    {"Defaults", nullptr},
    {"project", nullptr},       {"Spir", nullptr},           {"HistSpir", "HistID"},
    {"LeadTime", nullptr},      {"Material", nullptr},       {"Measure", nullptr},
    {"OrigSpareManuf", nullptr}, {"PartIndicator", nullptr}, {"Person", "PERSONSID"},
    {"PenaltyCost", nullptr},   {"PurchaseCost", nullptr},   {"Rec_Config_ID", nullptr},
    {"Secure_Advisor", nullptr}, {"SpirEquip", nullptr},     {"SerialSpirEquip", "SerialID"},
    {"SparePart", nullptr},     {"SpareSpirEquip", "SpareSpirEquipID"}, {"SpareSuppl", nullptr},
    {"SpirSpare", nullptr},     {"StockProposFrm", nullptr}, {"Temp_Report_1", "PrintID1"},
    {"Temp_Report_2", "PrintID2"},
};

// The program's own errors of the conversion, above the automation error base.
constexpr int kObjectError = int(0x80040000u);
constexpr int kOriginalMissing = kObjectError + 9000;
constexpr int kTemplateMissing = kObjectError + 9001;

const QString kCrLf = QStringLiteral("\r\n");

frmConvProgress* ConvProgress()
{
    return qobject_cast<frmConvProgress*>(ui::findForm(QStringLiteral("frmConvProgress")));
}

// Takes the file for the conversion alone, so that no other program goes on with the file that the
// converted one replaces, nor converts it at the same time: through the session's own connection when
// it has the file open (handed over when it closes), otherwise through a lock of its own.
std::unique_ptr<sys::FileLock> TakeFileAlone(const QString& path, bool& bySession)
{
    const std::shared_ptr<db::Database>& session = cdata().dbCurrent;
    bySession = session && sys::SameFile(session->path(), path);
    const auto inUse = [] {
        return runtime::Error(runtime::Error::PathFileAccessError,
                              QStringLiteral("The database is opened by another user or program"));
    };
    if (bySession) {
        if (!session->takeAlone())
            throw inUse();
        return nullptr;
    }
    auto alone = std::make_unique<sys::FileLock>(db::InUseLockPath(path), path);
    switch (alone->tryLock(sys::FileLock::Mode::Alone)) {
    case sys::FileLock::Result::Locked: return alone;
    case sys::FileLock::Result::HeldElsewhere: throw inUse();
    case sys::FileLock::Result::Unusable:
    case sys::FileLock::Result::Refused: db::RaiseLockFailure(*alone);
    // No lock file can be made in the folder: neither can the converted file.
    case sys::FileLock::Result::Unavailable: break;
    }
    return nullptr;
}

// Removes a file of the conversion's own, its name taken as it is (never as a pattern); never a
// database of that name that a program has open. A read-only one goes too, also another user's that
// this one may not make writable: the folder decides.
void RemoveFile(const QString& path)
{
    const sys::Folder folder = sys::Folder::holding(path);
    const QString name = QFileInfo(path).fileName();
    if (!folder.plainFileAt(name))
        return;
    if (db::FileInUse(path))
        throw runtime::Error(runtime::Error::PathFileAccessError,
                             QStringLiteral("The database is opened by another user or program"));
    if (!folder.remove(name))
        throw runtime::Error(runtime::Error::PathFileAccessError);
}

// The digest of the bytes of the file at path (sys::ContentDigest), empty where it cannot be read.
QByteArray DigestOf(const QString& path)
{
    const sys::Folder folder = sys::Folder::holding(path);
    const int fd = folder.open(QFileInfo(path).fileName(), O_RDONLY);
    if (fd < 0)
        return {};
    const auto closed = qScopeGuard([fd] { ::close(fd); });
    return sys::ContentDigest(fd);
}

// The old file of a conversion in place, set aside as ConversionOldFile: the very file that was read, so
// that nothing another program writes to it before the converted file takes its place is lost. A second
// name of the file where the file system gives one (the database's name keeps it until the converted file
// takes that name in one rename), otherwise the file itself moved there.
class OldFileAside {
public:
    explicit OldFileAside(const QString& target)
        : m_folder(sys::Folder::holding(target)), m_target(target), m_name(QFileInfo(target).fileName()),
          m_old(QFileInfo(ConversionOldFile(target)).fileName())
    {
        const QByteArray name = QFile::encodeName(m_name);
        const QByteArray old = QFile::encodeName(m_old);
        if (::linkat(m_folder.fd(), name.constData(), m_folder.fd(), old.constData(), 0) != 0) {
            const int error = errno;
            if (error == EEXIST)
                throw sys::InTheWay(m_folder.filePath(m_old));
            if (error == ENOSPC || error == EDQUOT || !m_folder.rename(m_name, m_old, RENAME_NOREPLACE))
                sys::WriteFailed(error == ENOSPC || error == EDQUOT ? error : errno);
        }
        m_set = m_folder.stat(m_old, m_aside);
    }

    // Not kept: the database's name keeps the file (its second name goes), or gets it back where nothing
    // took that name meanwhile; otherwise the old file stays aside rather than be lost.
    ~OldFileAside()
    {
        struct stat named;
        struct stat aside;
        if (m_kept || !m_set || !m_folder.stat(m_old, aside) || !sys::SameFile(aside, m_aside))
            return;
        if (!m_folder.stat(m_name, named))
            m_folder.rename(m_old, m_name, RENAME_NOREPLACE);
        else if (sys::SameFile(named, m_aside))
            m_folder.remove(m_old, &m_aside);
    }
    OldFileAside(const OldFileAside&) = delete;
    OldFileAside& operator=(const OldFileAside&) = delete;

    // A conversion stopped (killed) while the old file had both names left it under both: the second
    // name goes, the file staying under its own. For a caller that holds the file alone, so that no
    // conversion is live.
    static void dropKilledAside(const QString& target)
    {
        const sys::Folder folder = sys::Folder::holding(target);
        const QString old = QFileInfo(ConversionOldFile(target)).fileName();
        struct stat named;
        struct stat aside;
        if (folder.stat(QFileInfo(target).fileName(), named) && folder.stat(old, aside) && sys::SameFile(named, aside))
            folder.remove(old, &aside);
    }

    // Refused (3045) where the file aside no longer holds the bytes whose digest is `read`: another program
    // wrote it, or put another file at its name, since it was read.
    void requireRead(const QByteArray& read) const
    {
        // Of two names until the converted file takes the database's.
        struct stat opened;
        const int fd = m_folder.openOfAnyNames(m_old, O_RDONLY, &opened);
        if (fd < 0 || !m_set || !sys::SameFile(opened, m_aside)) {
            if (fd >= 0)
                ::close(fd);
            throw sys::InTheWay(m_folder.filePath(m_old));
        }
        const auto closed = qScopeGuard([fd] { ::close(fd); });
        if (read.isEmpty() || sys::ContentDigest(fd) != read)
            throw db::Error(db::err::CannotUseFile,
                            db::errorText(db::err::CannotUseFile, m_target) +
                                QStringLiteral(" It was written while it was converted: another program is writing "
                                               "it. Nothing was converted; try again once that program is done "
                                               "with it."));
    }

    // The converted file took the database's name: the old file stays aside, read-only where this user may
    // make it so (another user's keeps what its owner gave it).
    void keep()
    {
        m_kept = true;
        if (m_aside.st_uid != ::geteuid())
            return;
        IgnoreErrors<runtime::Error>(lcUpgrade(), [&] {
            struct stat found;
            const int fd = m_folder.openOfAnyNames(m_old, O_RDONLY, &found);
            const auto closed = qScopeGuard([fd] {
                if (fd >= 0)
                    ::close(fd);
            });
            if (fd < 0 || !sys::SameFile(found, m_aside) || ::fchmod(fd, found.st_mode & 0555) != 0)
                throw runtime::Error(runtime::Error::PathFileAccessError);
        });
    }

private:
    sys::Folder m_folder;
    QString m_target;
    QString m_name;
    QString m_old;
    struct stat m_aside {};
    bool m_set = false;
    bool m_kept = false;
};

// The schema name under which the source's file is attached to the target.
const QString kSource = QStringLiteral("legacy");

// Copies one table of the attached source into the target, in the caller's transaction. The rows
// never leave the engine: each value is stored as the source holds it. A whole table goes in one
// statement; where single rows must be told apart (a duplicate left out, a key renumbered), the rows
// go one at a time by their rowid.
class TableCopy {
public:
    TableCopy(LegacySource& source, db::Database& target, sys::TextFileWriter& log, const QString& table)
        : m_target(target), m_log(log), m_table(table)
    {
        if (!source.hasTable(table))
            throw db::Error(db::err::TableNotFound, db::errorText(db::err::TableNotFound, table));
        m_columns = source.columns(table);
        const db::TableDef stored = db::readTableDef(target, table);
        for (const QString& column : std::as_const(m_columns)) {
            if (!stored.field(column))
                throw db::Error(db::err::ItemNotFound, QStringLiteral("The field '%1' of the table '%2' is not in the "
                                                                      "template database.")
                                                           .arg(column, table));
            m_names.append(db::quotedName(column));
        }
        m_into = QStringLiteral("INSERT INTO main.") + db::quotedName(table) + QStringLiteral(" (") +
                 m_names.join(QStringLiteral(", ")) + QStringLiteral(") ");
        m_from = QStringLiteral(" FROM ") + kSource + QLatin1Char('.') + db::quotedName(table);
    }

    // Rows of a table without a kept key: the template's rows go, a row that repeats a unique key of
    // the target is left out and logged. SpirEquip rows come in parent order.
    void copyRows()
    {
        m_target.execute(QStringLiteral("DELETE FROM ") + db::quotedName(m_table), false);
        const QString order = m_table == QLatin1String("SpirEquip")
                                  ? QStringLiteral(" ORDER BY \"parentEquip\", \"spirequipid\", rowid")
                                  : QStringLiteral(" ORDER BY rowid");
        const QString select = QStringLiteral("SELECT ") + m_names.join(QStringLiteral(", ")) + m_from;
        try {
            // A refused statement leaves nothing of itself behind.
            m_target.execute(m_into + select + order, QVariantList());
            return;
        } catch (const db::Error& e) {
            if (e.number() != db::err::DuplicateKey)
                throw;
        }
        const QString insertOne = m_into + select + QStringLiteral(" WHERE rowid = ?");
        for (db::RowReader rows(m_target, QStringLiteral("SELECT rowid") + m_from + order); rows.next();) {
            try {
                m_target.execute(insertOne, {rows.integer(0)});
            } catch (const db::Error& e) {
                if (e.number() != db::err::DuplicateKey)
                    throw;
                m_log.print(QStringLiteral("Duplicate record in indexerror "));
                m_log.print(QStringLiteral("During conversion of table: ") + m_table);
            }
        }
    }

    // Rows of a table whose key is an automatic number: each keeps its key, unless the target's next
    // number is above it already, when it takes that number.
    void copyKeyedRows(const QString& key)
    {
        int keyIndex = -1;
        for (int i = 0; i < m_columns.size() && keyIndex < 0; ++i)
            if (m_columns.at(i).compare(key, Qt::CaseInsensitive) == 0)
                keyIndex = i;
        if (keyIndex < 0)
            throw db::Error(db::err::ItemNotFound, db::errorText(db::err::ItemNotFound));
        const QString keyName = m_names.at(keyIndex);
        qint64 next = 1;
        {
            db::RowReader last(m_target, QStringLiteral("SELECT MAX(%1) FROM main.%2").arg(keyName, db::quotedName(m_table)));
            if (last.next() && !last.isNull(0))
                next = last.integer(0) + 1;
        }
        const QString order = QStringLiteral(" ORDER BY ") + keyName + QStringLiteral(", rowid");
        // Whole numbers, all different and none below the next number: every row keeps its key.
        {
            db::RowReader keys(m_target, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT %1), MIN(%1), MAX(%1), "
                                                        "TOTAL(typeof(%1) <> 'integer')")
                                                 .arg(keyName) +
                                             m_from);
            keys.next();
            if (keys.integer(0) == 0)
                return;
            if (keys.integer(0) == keys.integer(1) && keys.number(4) == 0 && keys.integer(2) >= next &&
                keys.integer(3) <= std::numeric_limits<qint32>::max()) {
                m_target.execute(m_into + QStringLiteral("SELECT ") + m_names.join(QStringLiteral(", ")) + m_from + order,
                                 QVariantList());
                return;
            }
        }
        QStringList selected = m_names;
        selected[keyIndex] = QStringLiteral("?");
        const QString insertOne = m_into + QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + m_from +
                                  QStringLiteral(" WHERE rowid = ?");
        for (db::RowReader rows(m_target, QStringLiteral("SELECT rowid, ") + keyName + m_from + order); rows.next();) {
            const qint64 id = std::max<qint64>(qint32(rows.integer(1)), next);
            next = id + 1;
            m_target.execute(insertOne, {id, rows.integer(0)});
        }
    }

    int rowsInTarget()
    {
        db::RowReader count(m_target, QStringLiteral("SELECT COUNT(*) FROM main.") + db::quotedName(m_table));
        return count.next() ? int(count.integer(0)) : 0;
    }

private:
    db::Database& m_target;
    sys::TextFileWriter& m_log;
    QString m_table;
    QStringList m_columns;
    QStringList m_names; // quoted
    QString m_into;      // INSERT INTO main.table (columns)
    QString m_from;      //  FROM legacy.table
};

} // namespace

QString ConversionLogPath(const QString& target)
{
    const QString folder = GetFolderFromPath(target);
    const QString name = GetFileNameFromPath(target);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return folder + (dot < 0 ? name : name.left(dot)) + QStringLiteral(".log");
}

bool ConvertFrom(LegacySource& source, const QString& target, QString* failure)
{
    // The log is made anew: an earlier one (also one that another user's conversion left) gives way, as a
    // plain file; what else lies at its name is in the way.
    const QString logPath = ConversionLogPath(target);
    const sys::Folder logFolder = sys::Folder::holding(logPath);
    const QString logName = QFileInfo(logPath).fileName();
    if (logFolder.plainFileAt(logName) && !logFolder.remove(logName))
        throw runtime::Error(runtime::Error::PathFileAccessError);
    const int logFile = logFolder.openOrRaise(logName, O_WRONLY | O_CREAT | O_EXCL, 0666);
    sys::TextFileWriter log(logFile);
    ::close(logFile);
    const std::shared_ptr<db::Database> database = db::Database::open(target);
    db::Workspace workspace(database);
    log.print(QStringLiteral("Starting conversion at ") + runtime::CStr(QVariant(runtime::Now())));
    log.print(QStringLiteral("Original database: ") + source.name());
    log.print(QStringLiteral("Target database: ") + target);
    const int tables = int(std::size(kConversionList));
    if (frmConvProgress* progress = ConvProgress())
        progress->ProgressBar1->setMaximum(tables);
    log.print(QStringLiteral("Number of tables to convert: ") + QString::number(tables));

    QString current;
    bool keyed = false;
    const bool converted = ReportErrorsWith(
        [&](int number, const QString& description) {
            const QString error = QStringLiteral("Error %1 : %2").arg(number).arg(description);
            // On a full disk the log takes no more lines: the message tells the error all the same.
            IgnoreErrors<runtime::Error>(lcUpgrade(), [&] {
                log.print(error);
                log.print(QStringLiteral("During conversion of table: ") + current);
            });
            const QString message =
                keyed ? error + kCrLf + QStringLiteral("During conversion of table: ") + current : error;
            if (failure)
                *failure = message;
            else
                ui::MsgBox(message, ui::vbCritical);
        },
        [&] {
            database->execute(QStringLiteral("ATTACH DATABASE ? AS ") + kSource, {source.databaseFile()});
            // One transaction: a failure leaves nothing behind. References are checked at its end, as
            // the tables come in an order in which a row may precede the row it refers to.
            db::TransactionGuard transaction(workspace);
            database->exec(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
            for (const ConvertedTable& t : kConversionList) {
                current = QLatin1String(t.name);
                keyed = t.autoNumberKey != nullptr;
                if (keyed) {
                    log.print(QStringLiteral("Converting table (with autonumber) : ") + current);
                    log.print(QStringLiteral("Handling Autonumber column: ") + QLatin1String(t.autoNumberKey));
                } else {
                    log.print(QStringLiteral("Converting table: ") + current);
                }
                TableCopy copy(source, *database, log, current);
                if (keyed)
                    copy.copyKeyedRows(QLatin1String(t.autoNumberKey));
                else
                    copy.copyRows();
                log.print(QString::number(copy.rowsInTarget()) + QStringLiteral(" Records converted. "));
                if (frmConvProgress* progress = ConvProgress())
                    progress->ProgressBar1->setValue(progress->ProgressBar1->value() + 1);
                ui::DoEvents();
            }
            current = QStringLiteral("(all tables)");
            keyed = false;
            transaction.commit();
        });
    database->close();
    if (converted)
        log.close();
    else
        IgnoreErrors<runtime::Error>(lcUpgrade(), [&] { log.close(); });
    return converted;
}

bool ConvertDatabase(const QString& target, QString* failure, QByteArray* read)
{
    const std::unique_ptr<LegacySource> source = DatabaseSource(cdata().dbCurrent);
    if (read)
        *read = source->reading() ? source->reading()->digest : QByteArray();
    return ConvertFrom(*source, target, failure);
}

int CheckAccess97Conversion()
{
    CApplication& app = cdata();
    if (!app.dbCurrent->isLegacy())
        return UpgradeDatabase() ? 1 : 3;
    const QString path = app.dbCurrent->path();
    const QString templatePath = GetFolderFromPath(path) + TemplateDatabaseFileName();
    if (ui::MsgBox(QStringLiteral("Do you want to convert the current Access 97 database to an Access 2000 database ?") +
                       kCrLf + QStringLiteral("IF choosing YES, then make sure the template Access 2000 database (") +
                       templatePath + QStringLiteral(") resides ") + kCrLf +
                       QStringLiteral("in the same directory as the database you are opening now"),
                   ui::vbYesNo | ui::vbQuestion) == ui::vbNo) {
        ui::MsgBox(QStringLiteral("This version of Quorvel is not compatible with databases used with Quorvel v2.x") +
                       kCrLf + QStringLiteral("Please convert the database as described in the manual") + kCrLf +
                       QStringLiteral("or select a correct database using the File|Select Database menu option"),
                   ui::vbCritical);
        return 3;
    }
    QPointer<frmConvProgress> progress = new frmConvProgress;
    ShowMdiChild(progress);
    ui::DoEvents();
    const int result = ConvertInPlace(path, [](const QString& temporary, QString& failure, QByteArray& read) {
        return ConvertDatabase(temporary, &failure, &read);
    });
    if (progress)
        ui::UnloadForm(progress.data());
    // The old file stays where another program may still write it: the user learns where it lies.
    if (result == 2)
        ui::MsgBox(QStringLiteral("The database has been converted. The old database is kept as ") +
                       ConversionOldFile(path) +
                       QStringLiteral(": whatever another program still writes to the old database goes there, "
                                      "not into the converted one."),
                   ui::vbInformation);
    return result;
}

QString ConversionWorkFile(const QString& database)
{
    return sys::FileBehind(database) + QStringLiteral(".TemporaryDB");
}

QString ConversionOldFile(const QString& path)
{
    return sys::FileBehind(path) + QStringLiteral("_old");
}

int ConvertInPlace(const QString& path, const std::function<bool(const QString&, QString&, QByteArray&)>& convert)
{
    CApplication& app = cdata();
    // The file the path leads to is replaced, so that a symbolic link leads to the converted file.
    const QString target = sys::FileBehind(path);
    const QString templatePath = GetFolderFromPath(path) + TemplateDatabaseFileName();
    const QString temporary = ConversionWorkFile(target);
    bool closed = false;
    bool converted = false;
    QString failure; // the message of a conversion that failed, shown once the file is let go
    ReportErrorsWith(
        [&](int number, const QString& description) {
            if (number == kOriginalMissing || number == kTemplateMissing || number == runtime::Error::PathFileAccessError)
                ui::MsgBox(QStringLiteral("Error: ") + description + kCrLf + QStringLiteral("Conversion aborted"),
                           ui::vbCritical);
            else
                ui::MsgBox(QStringLiteral("Error %1 : %2").arg(number).arg(description) + kCrLf +
                               QStringLiteral("Conversion aborted"),
                           ui::vbCritical);
        },
        [&] {
            if (!QFileInfo::exists(path))
                throw runtime::Error(kOriginalMissing, QStringLiteral("Original databasefile not found"));
            bool bySession = false;
            std::unique_ptr<sys::FileLock> alone = TakeFileAlone(target, bySession);
            // A conversion that ends before the converted file is in place lets go of the file before
            // anything is shown: no other program waits for it while a message is up.
            const auto letGo = qScopeGuard([&] {
                if (converted)
                    return;
                // Its own work file: no other conversion writes it while this one holds the file.
                sys::Folder::holding(temporary).remove(QFileInfo(temporary).fileName());
                if (bySession && !closed && app.dbCurrent)
                    IgnoreErrors(lcUpgrade(), [&] { app.dbCurrent->shareAgain(); });
                alone.reset();
            });
            OldFileAside::dropKilledAside(target);
            sys::RequireReplaceable(target);
            // Declared before the safe write, so that a conversion that fails gives the target its old
            // file back before the file set aside is looked at.
            std::optional<OldFileAside> aside;
            // The converted file takes the old one's place through the safe write, which refuses what lies
            // at its names before anything is written, and gives the old file back before the file is let go.
            sys::SafeWrite write(target);
            sys::SetAttr(target, sys::vbNormal);
            if (!QFileInfo::exists(templatePath))
                throw runtime::Error(kTemplateMissing, QStringLiteral("Target databasefile not found"));
            // What the file holds as the conversion begins, for a `convert` that does not say what it read.
            QByteArray read = DigestOf(target);
            RemoveFile(temporary);
            sys::FileCopy(templatePath, temporary);
            // The copy made, held open: the rows go into it, never into what a name put there meanwhile
            // leads to.
            const int copy = sys::Folder::holding(temporary).openOrRaise(QFileInfo(temporary).fileName(), O_RDWR);
            const auto copyClosed = qScopeGuard([copy] { ::close(copy); });
            // Whoever could use the old file can use the converted one, and nobody else: given before
            // the rows go in, so that the template's permissions never let another user read them (and
            // the copy's read-only attribute is cleared).
            sys::GiveAccessOf(target, copy);
            {
                const db::PinnedEngineFile pinned(temporary, copy);
                QByteArray reported;
                if (!convert(temporary, failure, reported))
                    return;
                if (!reported.isEmpty())
                    read = reported;
            }

            if (app.dbCurrent) {
                std::unique_ptr<sys::FileLock> held = app.dbCurrent->closeHoldingFile();
                if (bySession)
                    alone = std::move(held);
            }
            closed = true;
            RemoveFile(ConversionOldFile(target));
            aside.emplace(target);
            aside->requireRead(read);
            // The converted file takes the old one's place in one rename.
            write.adopt(QFileInfo(temporary).fileName());
            write.commit();
            converted = true;
            aside->keep();
        });
    if (converted)
        return 2;
    if (closed) {
        app.dbCurrent = db::Database::open(path);
        app.wspCurrent = std::make_shared<db::Workspace>(app.dbCurrent);
    }
    if (!failure.isEmpty())
        ui::MsgBox(failure, ui::vbCritical);
    return 0;
}

} // namespace quorvel
