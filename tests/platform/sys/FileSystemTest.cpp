/*
 * Runs the file statements (Kill, Name, FileCopy, MkDir, Dir, GetAttr, SetAttr) against real files
 * below a temporary folder. Tests set the scene with the fixture's helpers, call a statement and
 * then look at the disk through Qt, so a result rests on more than the statement's own word.
 * Failures are compared as runtime::Error numbers taken by errorNumberOf. Dir keeps its search
 * between calls, so its calls depend on their order.
 */
#include "platform/sys/FileSystem.h"
#include "platform/runtime/Error.h"
#include "support/ErrorNumber.h"
#include "support/FullDisk.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/stat.h>

using namespace quorvel;
using namespace quorvel::sys;
using quorvel::test::errorNumberOf;

namespace {

class FileSystemTest : public test::TempFolderTest {
protected:
    void SetUp() override { QDir().mkpath(folder); }

    // Only a path at this point, built from the base class's temp, which is constructed first;
    // SetUp creates the folder.
    const QString folder = temp.filePath(QStringLiteral("files"));

    // Creates missing parent folders and truncates a file that is already there, so a second call
    // resets its content. The file is closed on return, before the caller uses the path. A failed
    // open isn't reported here.
    QString make(const QString& name, const QByteArray& content = "x")
    {
        const QString path = p(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }
    // A file that can't be opened gives "<missing>", which keeps it apart from an empty one.
    QByteArray read(const QString& name)
    {
        QFile file(p(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    bool exists(const QString& name) { return QFileInfo::exists(p(name)); }
    QString p(const QString& name) { return folder + u'/' + name; }
};

// The pattern and attributes go in with the first call only; Dir() without arguments continues
// that search. The loop must stop at the first empty name, since one more Dir() raises
// InvalidProcedureCall.
QStringList allOfDir(const QString& pattern, int attributes)
{
    QStringList names;
    for (QString name = Dir(pattern, attributes); !name.isEmpty(); name = Dir())
        names << name;
    return names;
}

} // namespace

TEST_F(FileSystemTest, KillDeletesTheFilesThePatternMatches)
{
    // Matching ignores case but takes the whole name: "*.xls" deletes a.xls and b.XLS and leaves
    // c.xlsx. "*.*" takes all four files, yet not the folder sub.
    const struct {
        const char* pattern;
        const char* left; // the files still there afterwards
    } cases[] = {
        {"*.xls", "c.xlsx d.txt sub"},       {"*.xlsx", "a.xls b.XLS d.txt sub"},
        {"?.txt", "a.xls b.XLS c.xlsx sub"}, {"*.*", "sub"},
        {"a.xls", "b.XLS c.xlsx d.txt sub"}, {"A.XLS", "b.XLS c.xlsx d.txt sub"},
    };
    // Each round makes the files again, because the round before deleted some of them.
    for (const auto& c : cases) {
        for (const char* name : {"a.xls", "b.XLS", "c.xlsx", "d.txt"})
            make(QString::fromLatin1(name));
        QDir().mkpath(p(QStringLiteral("sub")));
        // Matches "*.xls" by name but lies one level down, so it shows that Kill doesn't descend
        // into folders.
        make(QStringLiteral("sub/e.xls"));
        Kill(p(QString::fromLatin1(c.pattern)));
        const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        EXPECT_EQ(left.join(u' '), QString::fromLatin1(c.left)) << c.pattern;
        EXPECT_TRUE(exists(QStringLiteral("sub/e.xls")));
    }
}

TEST_F(FileSystemTest, KillFailures)
{
    EXPECT_EQ(errorNumberOf([&] { Kill(p(QStringLiteral("*.xls"))); }), runtime::Error::FileNotFound);
    EXPECT_EQ(errorNumberOf([&] { Kill(p(QStringLiteral("none.xls"))); }), runtime::Error::FileNotFound);
    // A folder's name counts as no file found, not as an access error.
    QDir().mkpath(p(QStringLiteral("folder")));
    EXPECT_EQ(errorNumberOf([&] { Kill(p(QStringLiteral("folder"))); }), runtime::Error::FileNotFound);

    make(QStringLiteral("locked.xls"));
    SetAttr(p(QStringLiteral("locked.xls")), vbReadOnly);
    EXPECT_EQ(errorNumberOf([&] { Kill(p(QStringLiteral("locked.xls"))); }), runtime::Error::PathFileAccessError);
    EXPECT_EQ(errorNumberOf([&] { Kill(p(QStringLiteral("*.xls"))); }), runtime::Error::PathFileAccessError);
    EXPECT_TRUE(exists(QStringLiteral("locked.xls")));
}

TEST_F(FileSystemTest, NameRenamesAndMoves)
{
    make(QStringLiteral("a.mdb"), "db");
    QDir().mkpath(p(QStringLiteral("BackupV4")));
    Name(p(QStringLiteral("a.mdb")), p(QStringLiteral("BackupV4/a.mdb")));
    EXPECT_FALSE(exists(QStringLiteral("a.mdb")));
    EXPECT_EQ(read(QStringLiteral("BackupV4/a.mdb")), "db");

    // A folder is renamed together with what it holds.
    Name(p(QStringLiteral("BackupV4")), p(QStringLiteral("Backup")));
    EXPECT_EQ(read(QStringLiteral("Backup/a.mdb")), "db");

    // An existing destination is refused and keeps its content.
    make(QStringLiteral("b.mdb"), "other");
    EXPECT_EQ(errorNumberOf([&] { Name(p(QStringLiteral("b.mdb")), p(QStringLiteral("Backup/a.mdb"))); }),
              runtime::Error::FileAlreadyExists);
    EXPECT_EQ(read(QStringLiteral("Backup/a.mdb")), "db");
    EXPECT_EQ(errorNumberOf([&] { Name(p(QStringLiteral("none")), p(QStringLiteral("x"))); }),
              runtime::Error::FileNotFound);
    EXPECT_EQ(errorNumberOf([&] { Name(p(QStringLiteral("b.mdb")), p(QStringLiteral("no/b.mdb"))); }),
              runtime::Error::PathNotFound);
}

TEST_F(FileSystemTest, FileCopyReplacesTheDestination)
{
    // The destination starts with 28 bytes and the source has 8, so a copy that didn't cut the old
    // content off would show its tail.
    make(QStringLiteral("src.xlt"), "template");
    make(QStringLiteral("dst.xlt"), "old contents that are longer");
    FileCopy(p(QStringLiteral("src.xlt")), p(QStringLiteral("dst.xlt")));
    EXPECT_EQ(read(QStringLiteral("dst.xlt")), "template");
    FileCopy(p(QStringLiteral("src.xlt")), p(QStringLiteral("new.xlt")));
    EXPECT_EQ(read(QStringLiteral("new.xlt")), "template");

    SetAttr(p(QStringLiteral("dst.xlt")), vbReadOnly);
    // With new content in the source, reading "template" afterwards proves that the refused copy
    // wrote nothing.
    make(QStringLiteral("src.xlt"), "changed");
    EXPECT_EQ(errorNumberOf([&] { FileCopy(p(QStringLiteral("src.xlt")), p(QStringLiteral("dst.xlt"))); }),
              runtime::Error::PathFileAccessError);
    EXPECT_EQ(read(QStringLiteral("dst.xlt")), "template");

    EXPECT_EQ(errorNumberOf([&] { FileCopy(p(QStringLiteral("none")), p(QStringLiteral("x"))); }),
              runtime::Error::FileNotFound);
    EXPECT_EQ(errorNumberOf([&] { FileCopy(p(QStringLiteral("src.xlt")), p(QStringLiteral("no/x"))); }),
              runtime::Error::PathNotFound);
    // Hidden is needed to see a leftover, as the work name of a copy starts with a dot.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(files.join(u' '), QStringLiteral("dst.xlt new.xlt src.xlt")); // no partial copy left
}

TEST_F(FileSystemTest, FileCopyOnAFullDiskIsDiskFullAndLeavesTheDestination)
{
    make(QStringLiteral("big.mdb"), QByteArray(256 * 1024, 'b'));
    make(QStringLiteral("dst.mdb"), "old");
    // Covers both replacing a file and creating one: the first must keep "old", the second must
    // not appear at all.
    for (const char* destination : {"dst.mdb", "new.mdb"}) {
        SCOPED_TRACE(destination);
        // The copy needs 256 KiB against this 16 KiB, so it fails partway. The source is made
        // earlier, outside the limit.
        test::FullDisk full(16 * 1024);
        EXPECT_EQ(errorNumberOf([&] { FileCopy(p(QStringLiteral("big.mdb")), p(QLatin1String(destination))); }),
                  runtime::Error::DiskFull);
    }
    EXPECT_EQ(read(QStringLiteral("dst.mdb")), "old");
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(files.join(u' '), QStringLiteral("big.mdb dst.mdb"));
}

// The file a copy goes into is its maker's alone until the copy is whole and takes the source's
// permissions: a copy of a database lets no other user open it meanwhile and read it later. Looked at as
// the copy outgrows a full disk, while the partial copy is there under its work name.
QByteArray g_partialCopy;
// A signal handler gets only the signal number, so path and result pass through globals. Zero
// means the partial file was never seen, and the check for 0600 then fails.
mode_t g_partialMode = 0;

// Runs inside a signal handler, so it keeps to stat, which is async-signal-safe, on a path encoded
// beforehand. The mask drops the file type bits from the mode.
void notePartialCopy(int)
{
    struct stat found;
    if (::stat(g_partialCopy.constData(), &found) == 0)
        g_partialMode = found.st_mode & 0777;
}

TEST_F(FileSystemTest, APartialCopyIsItsMakersAlone)
{
    const QString source = make(QStringLiteral("db.mdb"), QByteArray(256 * 1024, 'd'));
    // This is mode 0640, which differs from the 0600 expected during the copy, so the two stages
    // can't be confused.
    ASSERT_TRUE(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    g_partialCopy = QFile::encodeName(p(QStringLiteral(".copy.mdb.part")));
    // Under 022 a file created with the usual 0666 would get 0644. A stricter umask from the
    // environment, such as 077, would give 0600 by itself and hide the difference.
    const mode_t umask = ::umask(022);
    {
        test::FullDisk full(16 * 1024);
        // Installed after full is constructed, so that this handler is the one in force while the
        // copy runs into the limit.
        std::signal(SIGXFSZ, notePartialCopy);
        EXPECT_EQ(errorNumberOf([&] { FileCopy(source, p(QStringLiteral("copy.mdb"))); }), runtime::Error::DiskFull);
    }
    ::umask(umask);
    EXPECT_EQ(g_partialMode, 0600u);
    // Now without the limit, the copy completes and must end with the source's permissions.
    FileCopy(source, p(QStringLiteral("copy.mdb")));
    EXPECT_EQ(QFile::permissions(p(QStringLiteral("copy.mdb"))), QFile::permissions(source));
}

TEST_F(FileSystemTest, MkDir)
{
    MkDir(p(QStringLiteral("Patchlogs")));
    EXPECT_TRUE(QFileInfo(p(QStringLiteral("Patchlogs"))).isDir());
    EXPECT_EQ(errorNumberOf([&] { MkDir(p(QStringLiteral("Patchlogs"))); }), runtime::Error::PathFileAccessError);
    // Only the last level is created: a is missing, so a/b fails.
    EXPECT_EQ(errorNumberOf([&] { MkDir(p(QStringLiteral("a/b"))); }), runtime::Error::PathNotFound);
}

TEST_F(FileSystemTest, DirWalksTheMatches)
{
    for (const char* name : {"b.xls", "A.xls", "c.XLS", "d.txt"})
        make(QString::fromLatin1(name));
    // A folder whose name fits the pattern; vbDirectory adds it to the files and vbNormal leaves
    // it out.
    QDir().mkpath(p(QStringLiteral("sub.xls")));

    EXPECT_EQ(allOfDir(p(QStringLiteral("*.xls")), vbNormal).join(u' '), QStringLiteral("A.xls b.xls c.XLS"));
    EXPECT_EQ(allOfDir(p(QStringLiteral("*.xls")), vbDirectory).join(u' '),
              QStringLiteral("A.xls b.xls c.XLS sub.xls"));
    EXPECT_EQ(allOfDir(folder + u'/', vbDirectory).join(u' '), QStringLiteral(". .. A.xls b.xls c.XLS d.txt sub.xls"));
    EXPECT_EQ(Dir(p(QStringLiteral("d.txt"))), QStringLiteral("d.txt"));
    // The name comes back as spelled on disk, not as asked for.
    EXPECT_EQ(Dir(p(QStringLiteral("D.TXT"))), QStringLiteral("d.txt"));
    EXPECT_EQ(Dir(p(QStringLiteral("sub.xls"))), QString());
    EXPECT_EQ(Dir(p(QStringLiteral("sub.xls")), vbDirectory), QStringLiteral("sub.xls"));
    // A missing folder gives an empty name, not an error. That also ends the search, which the
    // next check relies on.
    EXPECT_EQ(Dir(p(QStringLiteral("missing/*.*"))), QString());
    EXPECT_EQ(errorNumberOf([] { Dir(); }), runtime::Error::InvalidProcedureCall); // after the end
}

TEST_F(FileSystemTest, ReadOnlyAttribute)
{
    const QString file = make(QStringLiteral("a.asc"));
    EXPECT_EQ(GetAttr(file), vbNormal);
    // vbHidden is accepted but not kept: only vbReadOnly reads back.
    SetAttr(file, vbReadOnly | vbHidden);
    EXPECT_EQ(GetAttr(file), vbReadOnly);
    SetAttr(file, vbNormal);
    EXPECT_EQ(GetAttr(file), vbNormal);
    EXPECT_EQ(GetAttr(folder), vbDirectory);
    SetAttr(folder, vbReadOnly | vbHidden); // folders take no attributes
    EXPECT_EQ(GetAttr(folder), vbDirectory);
    EXPECT_EQ(errorNumberOf([&] { GetAttr(p(QStringLiteral("none"))); }), runtime::Error::FileNotFound);
    EXPECT_EQ(errorNumberOf([&] { SetAttr(p(QStringLiteral("none")), vbNormal); }), runtime::Error::FileNotFound);
}
