#include "platform/xl/Preview.h"
#include "platform/sys/WorkFolder.h"
#include "platform/xl/Workbook.h"
#include "support/DocumentRecorder.h"
#include "support/FullDisk.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorvel::xl;

namespace {

QVariant firstCell(const QString& path)
{
    return Workbook::Open(path)->worksheet(1).value(1, 1);
}

// The permission bits of a file.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

} // namespace

TEST(XlPreview, SavesUnderTheNameAndOpensTheFile)
{
    QTemporaryDir dir;
    quorvel::test::DocumentRecorder desktop;
    auto book = Workbook::Add();
    book->worksheet(1).range(QStringLiteral("A1")).setValue(QStringLiteral("form"));
    const QString name = QStringLiteral("SPIR_form_SR-12-3_20240203140509");
    const QString path = Preview(*book, dir.path(), name);
    EXPECT_EQ(path, QDir(dir.path()).filePath(name + QStringLiteral(".xlsx")));
    EXPECT_EQ(book->caption(), name);
    ASSERT_EQ(desktop.files().size(), 1);
    EXPECT_EQ(QFileInfo(desktop.files()[0]).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    EXPECT_EQ(firstCell(path), QVariant(QStringLiteral("form")));
}

TEST(XlPreview, AWorkbookThatCannotBeSavedThereIsShownFromACopy)
{
    quorvel::test::TempFolder temp;
    QTemporaryDir dir;
    quorvel::test::DocumentRecorder desktop;
    auto book = Workbook::Add();
    book->worksheet(1).range(QStringLiteral("A1")).setValue(QStringLiteral("list"));
    book->setSaved(false);
    // A missing folder, and names taken from the data that would lead out of the folder.
    const QStringList names = {QStringLiteral("Report_1"), QStringLiteral("../escaped"), QStringLiteral("PO/12"),
                               QStringLiteral("PO\\12")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = name == names[0] ? dir.filePath(QStringLiteral("no/such/folder")) : dir.path();
        const QString shown = Preview(*book, folder, name);
        EXPECT_EQ(book->caption(), name);
        EXPECT_FALSE(book->saved());
        EXPECT_TRUE(book->fullName().isEmpty());
        EXPECT_EQ(desktop.files().last(), QFileInfo(shown).absoluteFilePath());
        EXPECT_EQ(firstCell(shown), QVariant(QStringLiteral("list")));
        QFile::remove(shown);
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("../escaped.xlsx"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST(XlPreview, NoProgramToShowTheWorkbookRaisesError429)
{
    QTemporaryDir dir;
    quorvel::test::DocumentRecorder desktop;
    desktop.failOpening();
    auto book = Workbook::Add();
    try {
        Show(*book, dir.filePath(QStringLiteral("Export.xlsx")));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), xlErrNoViewer);
    }
}

TEST(XlPreview, SavesIntoTheWorkFolderOnlyWhileItIsTheUsersOwn)
{
    quorvel::test::TempFolder temp;
    quorvel::test::DocumentRecorder desktop;
    auto book = Workbook::Add();
    const QString name = QStringLiteral("BoM_Parts_List_PO1_20240131154502");
    const QString saved = Preview(*book, name);
    EXPECT_EQ(saved, QDir(quorvel::sys::userWorkFolder()).filePath(name + QStringLiteral(".xlsx")));

    // Opened to other users, it is not written in again: the private folder that stands in for it is.
    ASSERT_TRUE(QFile::setPermissions(quorvel::sys::userWorkFolder(), QFile::ReadOwner | QFile::WriteOwner |
                                                                          QFile::ExeOwner | QFile::WriteOther |
                                                                          QFile::ExeOther));
    const QString shown = Preview(*book, name);
    EXPECT_NE(quorvel::sys::workFolder(), quorvel::sys::userWorkFolder());
    EXPECT_EQ(shown, QDir(quorvel::sys::workFolder()).filePath(name + QStringLiteral(".xlsx")));
    EXPECT_EQ(desktop.files(), (QStringList{saved, shown}));
    EXPECT_EQ(QDir(quorvel::sys::userWorkFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{name + QStringLiteral(".xlsx")});
}

// Every file of the work folder is the user's alone, whatever the umask or the file it replaces; a
// workbook saved elsewhere is given a new file's permissions.
TEST(XlPreview, EveryWorkFileIsTheUsersAlone)
{
    quorvel::test::TempFolder temp;
    quorvel::test::DocumentRecorder desktop;
    quorvel::test::PrintRecorder printer;
    const mode_t umask = ::umask(022);
    auto book = Workbook::Add();
    book->worksheet(1).range(QStringLiteral("A1")).setValue(QStringLiteral("requisition"));
    const QString preview = Preview(*book, QStringLiteral("Order_requisition_PO1"));
    ASSERT_TRUE(quorvel::sys::isWorkFile(preview));
    // An earlier preview of the same name, open to all, is replaced by one that is not.
    const QString older = QDir(quorvel::sys::workFolder()).filePath(QStringLiteral("BoM_Parts_List_PO1.xlsx"));
    {
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(older, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                 QFile::ReadOther | QFile::WriteOther));
    book->saveAs(older);
    const QString copy = Preview(*book, temp.path(), QStringLiteral("Report")); // not a work file
    book->worksheet(1).printOut();
    ::umask(umask);

    ASSERT_EQ(printer.jobs().size(), 1);
    for (const QString& path : {preview, older, printer.jobs()[0].path})
        EXPECT_EQ(modeOf(path), mode_t(0600)) << path.toStdString();
    EXPECT_FALSE(quorvel::sys::isWorkFile(copy));
    EXPECT_EQ(modeOf(copy), mode_t(0644));
    EXPECT_EQ(firstCell(older), QVariant(QStringLiteral("requisition")));
}

// A disk too full for the workbook: the save is error 61 and leaves the file it would replace as it
// was; the preview, whose copy cannot be saved either, shows nothing. The writing library builds the
// parts in temporary files whose writes it does not check: a part cut short there, in a package small
// enough to be written, is caught as well.
TEST(XlPreview, OnAFullDiskNothingIsSavedOrShown)
{
    quorvel::test::TempFolder temp;
    quorvel::test::DocumentRecorder desktop;
    const QString path = temp.filePath(QStringLiteral("Report.xlsx"));
    auto book = Workbook::Add();
    book->worksheet(1).range(QStringLiteral("A1")).setValue(QStringLiteral("old"));
    book->saveAs(path);
    const auto bytes = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray old = bytes();
    // About 200 KB of sheet that packs into a few.
    for (int row = 1; row <= 3000; ++row)
        book->worksheet(1).cells(row, 1).setValue(QStringLiteral("a line of the new report"));
    const auto errorOf = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const Error& e) {
            return e.number();
        }
        return 0;
    };
    for (const rlim_t room : {rlim_t(4 * 1024), rlim_t(64 * 1024)}) {
        SCOPED_TRACE(room);
        {
            quorvel::test::FullDisk full(room);
            EXPECT_EQ(errorOf([&] { book->saveAs(path); }), 61);
            EXPECT_EQ(errorOf([&] { Preview(*book, temp.path(), QStringLiteral("Report")); }), 61);
        }
        EXPECT_EQ(bytes(), old);
        EXPECT_TRUE(desktop.urls().isEmpty());
        EXPECT_EQ(quorvel::test::FilesLeft(temp.path(), {QStringLiteral("*.xls*")}), QStringList{path});
    }
    // With room, the same workbook is whole.
    book->saveAs(path);
    EXPECT_EQ(Workbook::Open(path)->worksheet(1).value(3000, 1), QVariant(QStringLiteral("a line of the new report")));
}
