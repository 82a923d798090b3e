/*
 * Tests the file dialog class: splitting of filter texts, opening and saving, the default
 * extension, name checks and the overwrite question. Most tests replace the dialog by a scripted
 * one that hands out queued choices in order and records each request; message boxes are answered
 * by a script as well. Answers must be queued before OpenFile or SaveFile is called, because these
 * return only when the user is done. The last test instead drives a real QFileDialog with mouse
 * and key events.
 */
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"

#include "app/CFileDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::ScriptedDialogs;
using quorvel::test::ScriptedFileDialog;

// The number of parts is one more than the number of delimiters, so an empty text gives one empty
// part and a|b| gives three. The parts go into the last argument and their count is returned.
TEST(CFileDlg, ParseStringSplitsAtEveryDelimiter)
{
    struct Case {
        const char* text;
        QStringList parts;
    };
    const Case cases[] = {
        {"", {""}}, {"abc", {"abc"}}, {"a|b", {"a", "b"}}, {"a|", {"a", ""}}, {"a|b|", {"a", "b", ""}}, {"|", {"", ""}},
    };
    for (const Case& c : cases) {
        QStringList parts;
        EXPECT_EQ(CFileDlg::ParseString(QString::fromLatin1(c.text), QStringLiteral("|"), parts), c.parts.size())
            << c.text;
        EXPECT_EQ(parts, c.parts) << c.text;
    }
}

// Entries are separated by bars, and each is a caption and its patterns around one exclamation
// mark. Patterns already in the caption are not shown twice, and semicolons become the spaces Qt
// expects. Reading stops at the first entry that does not have exactly two halves: the entry after
// it is lost although well formed, and a!b!c gives no filter at all.
TEST(CFileDlg, FilterEntriesBecomeTheDialogsFiltersUpToTheFirstMalformedOne)
{
    struct Case {
        const char* filter;
        QStringList shown;
    };
    const Case cases[] = {
        {"Database Files(*.mdb)!*.mdb", {"Database Files (*.mdb)"}},
        {"All Excel-files(*.xls; *.xlsx)!*.xls; *.xlsx", {"All Excel-files (*.xls *.xlsx)"}},
        {"Text (*.txt)!*.txt|All files!*.*", {"Text (*.txt)", "All files (*.*)"}},
        {"Text (*.txt)!*.txt|no pattern here|All files!*.*", {"Text (*.txt)"}},
        {"a!b!c", {}},
    };
    for (const Case& c : cases) {
        CFileDlg dlg;
        dlg.setFilter(QString::fromLatin1(c.filter));
        EXPECT_EQ(dlg.filters(), c.shown) << c.filter;
    }
}

TEST(CFileDlg, OpenReportsFolderNameAndExtensionAndPassesItsSettings)
{
    ScriptedFileDialog files;
    files.choose(QStringLiteral("/data/spir/Quorvel.mdb"));
    CFileDlg dlg;
    dlg.setFilter(QStringLiteral("Database Files(*.mdb)!*.mdb|All!*.*"));
    // The class counts filters from 1 and the request from 0, so 2 here arrives as 1 below.
    dlg.setFilterIndex(2);
    dlg.setDlgTitle(QStringLiteral("Select database"));
    dlg.setInitDir(QStringLiteral("/data"));
    dlg.setFileName(QStringLiteral("  old.mdb  "));
    ASSERT_TRUE(dlg.OpenFile());
    // The folder keeps its closing slash, so Path and FileName joined give PathFile.
    EXPECT_EQ(dlg.Path(), QStringLiteral("/data/spir/"));
    EXPECT_EQ(dlg.FileName(), QStringLiteral("Quorvel.mdb"));
    EXPECT_EQ(dlg.Extension(), QStringLiteral("mdb"));
    EXPECT_EQ(dlg.PathFile(), QStringLiteral("/data/spir/Quorvel.mdb"));
    const FileDialogRequest& r = files.requests.at(0);
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.title, QStringLiteral("Select database"));
    EXPECT_EQ(r.initDir, QStringLiteral("/data"));
    // The spaces around the proposed name are cut off before the dialog sees it.
    EXPECT_EQ(r.fileName, QStringLiteral("old.mdb"));
    EXPECT_EQ(r.filterIndex, 1);
}

TEST(CFileDlg, CancelReturnsFalseAndKeepsTheLastChoice)
{
    ScriptedFileDialog files;
    // Queues two answers: the first OpenFile gets the path, the second a cancel.
    files.choose(QStringLiteral("/tmp/a.xls")).cancel();
    CFileDlg dlg;
    ASSERT_TRUE(dlg.OpenFile());
    EXPECT_FALSE(dlg.OpenFile());
    EXPECT_EQ(dlg.PathFile(), QStringLiteral("/tmp/a.xls"));
    // The same instance proposes the chosen name next time.
    EXPECT_EQ(files.requests.at(1).fileName, QStringLiteral("a.xls"));
}

TEST(CFileDlg, DefaultExtensionIsAppendedInLowerCase)
{
    struct Case {
        const char* defExt;
        bool autoAppend;
        const char* typed;
        const char* fileName;
        const char* extension;
    };
    // The extension is added only when the name has none and appending is on. XLS becomes xls, and
    // a name ending in a dot gets no second one: report. gives report.xls.
    const Case cases[] = {
        {"XLS", true, "/tmp/report", "report.xls", "xls"},     {"XLS", true, "/tmp/report.", "report.xls", "xls"},
        {"XLS", true, "/tmp/report.txt", "report.txt", "txt"}, {"XLS", false, "/tmp/report", "report", ""},
        {".xls", true, "/tmp/report", "report", ""}, // a default extension with a dot is ignored
    };
    for (const Case& c : cases) {
        // A new script for each case, so that no choice or request carries over from the one
        // before.
        ScriptedFileDialog files;
        files.choose(QString::fromLatin1(c.typed));
        CFileDlg dlg;
        dlg.setDefExt(QString::fromLatin1(c.defExt));
        dlg.setAutoAppendExt(c.autoAppend);
        ASSERT_TRUE(dlg.SaveFile()) << c.typed;
        EXPECT_EQ(dlg.FileName(), QString::fromLatin1(c.fileName)) << c.typed;
        EXPECT_EQ(dlg.Extension(), QString::fromLatin1(c.extension)) << c.typed;
    }
}

// The value with a dot is refused rather than trimmed, so xls stays in force and book becomes
// book.xls, not book.xlsx.
TEST(CFileDlg, DefExtWithADotKeepsThePreviousValue)
{
    ScriptedFileDialog files;
    files.choose(QStringLiteral("/tmp/book"));
    CFileDlg dlg;
    dlg.setAutoAppendExt(true);
    dlg.setDefExt(QStringLiteral("xls"));
    dlg.setDefExt(QStringLiteral(".xlsx"));
    ASSERT_TRUE(dlg.SaveFile());
    EXPECT_EQ(dlg.FileName(), QStringLiteral("book.xls"));
}

// The comma makes the first name illegal. SaveFile reports it and shows the dialog again within
// the same call, so the caller sees only the second name and two requests are recorded.
TEST(CFileDlg, SaveRefusesAnIllegalNameAndAsksAgain)
{
    ScriptedFileDialog files;
    files.choose(QStringLiteral("/tmp/a,b.xls")).choose(QStringLiteral("/tmp/ab.xls"));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Invalid filename, please check for illegal characters"), ui::vbExclamation,
                         ui::vbOK);
    CFileDlg dlg;
    ASSERT_TRUE(dlg.SaveFile());
    EXPECT_EQ(dlg.FileName(), QStringLiteral("ab.xls"));
    EXPECT_EQ(files.requests.size(), 2u);
}

// Provides a read-only file that already exists. Whether the owner may write to it afterwards
// shows if the overwrite was agreed to, without looking at the contents.
class CFileDlgOverwrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        existing = dir.filePath(QStringLiteral("out.xls"));
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        // Must come after the file is written and closed, since it takes the write permission
        // away.
        QFile::setPermissions(existing, QFile::ReadOwner | QFile::ReadUser);
    }
    // The wording is compared as a whole, with the bare file name and not its path.
    QString question() const
    {
        return QStringLiteral("The file 'out.xls' already exists.\r\n\r\nDo you want to overwrite it?");
    }
    static constexpr int kStyle = ui::vbYesNoCancel | ui::vbQuestion;

    QTemporaryDir dir;
    QString existing;
};

TEST_F(CFileDlgOverwrite, YesMakesAReadOnlyFileWritable)
{
    ScriptedFileDialog files;
    files.choose(existing);
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(question(), kStyle, ui::vbYes);
    CFileDlg dlg;
    // The overwrite question is asked only with this switched on.
    dlg.setVerify(true);
    ASSERT_TRUE(dlg.SaveFile());
    EXPECT_EQ(dlg.PathFile(), existing);
    EXPECT_TRUE(QFile::permissions(existing) & QFile::WriteOwner);
}

// No leads back to the file dialog, so two requests are recorded. Cancel ends the whole save with
// false and leaves path, name and extension empty, and the file stays read-only in both cases.
TEST_F(CFileDlgOverwrite, NoShowsTheDialogAgainAndCancelEmptiesTheChoice)
{
    ScriptedFileDialog files;
    files.choose(existing).choose(existing);
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(question(), kStyle, ui::vbNo).expectMsgBox(question(), kStyle, ui::vbCancel);
    CFileDlg dlg;
    dlg.setVerify(true);
    EXPECT_FALSE(dlg.SaveFile());
    EXPECT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(dlg.Path(), QString());
    EXPECT_EQ(dlg.FileName(), QString());
    EXPECT_EQ(dlg.Extension(), QString());
    EXPECT_FALSE(QFile::permissions(existing) & QFile::WriteOwner);
}

// Two ways to get no question: saving with verification left at its default, and opening, where it
// has no effect even when switched on.
TEST_F(CFileDlgOverwrite, NoQuestionWithoutVerifyOrWhenOpening)
{
    ScriptedFileDialog files;
    files.choose(existing).choose(existing);
    CFileDlg save;
    EXPECT_TRUE(save.SaveFile());
    CFileDlg open;
    open.setVerify(true);
    EXPECT_TRUE(open.OpenFile());
}

// Mode 0 takes the text as a bare name, so dots and backslashes are refused. Mode 1 takes a path:
// the slashes and the dot in the folder x.y pass, but the colon in the name rep:ort does not.
TEST(CFileDlg, CheckFileNameRejectsIllegalCharactersAndDots)
{
    struct Case {
        const char* name;
        int mode;
        bool valid;
    };
    const Case cases[] = {
        {"report", 0, true}, {"re?port", 0, false},        {"a,b", 0, false},          {"a.b", 0, false},
        {"a\\b", 0, false},  {"/tmp/x.y/report", 1, true}, {"/tmp/rep:ort", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileDlg::CheckFileName(QString::fromLatin1(c.name), c.mode), c.valid) << c.name;
}

// In the desktop's dialog a click into the file list's empty area leaves the file clicked selected and
// highlighted, and Open takes it.
TEST(CFileDlg, AClickBesideTheFilesOrACtrlClickOrKeyKeepsTheFileSelected)
{
    QTemporaryDir folder;
    // Two files, so that the one clicked is not simply the first in the list.
    for (const char* name : {"a.mdb", "b.mdb"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    CFileDlg dlg;
    dlg.setInitDir(folder.path());
    dlg.setFilter(QStringLiteral("Database Files(*.mdb)!*.mdb"));
    bool acted = false;
    // OpenFile blocks until the dialog closes, so the steps are queued beforehand and run inside
    // the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // A failed ASSERT leaves this lambda early. The guard then closes the dialog, as OpenFile
        // would otherwise wait forever; after a successful Open it is no longer visible and is
        // left alone.
        const auto reject = qScopeGuard([&] {
            if (dialog->isVisible())
                dialog->reject();
        });
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        QModelIndex b;
        // The file model fills in the background, so the row of b.mdb is looked for until it turns
        // up or the wait runs out.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                if (model->index(row, 0, view->rootIndex()).data().toString() == QStringLiteral("b.mdb"))
                    b = model->index(row, 0, view->rootIndex());
            return b.isValid();
        }));
        QWindow* window = dialog->windowHandle();
        // Clicks go to the window rather than to the list, so they are delivered as a user's would
        // be. Points in the list therefore have to be mapped to the dialog.
        const auto clickAt = [&](QPoint point) {
            QTest::mouseClick(window, Qt::LeftButton, {}, view->viewport()->mapTo(dialog, point));
        };
        clickAt(view->visualRect(b).center());
        ASSERT_TRUE(view->selectionModel()->isSelected(b));
        // A point 5 pixels above the lower edge; the check that follows makes sure no file is
        // there.
        const QPoint below(20, view->viewport()->height() - 5);
        ASSERT_FALSE(view->indexAt(below).isValid());
        clickAt(below);
        QTest::mouseDClick(window, Qt::LeftButton, {}, view->viewport()->mapTo(dialog, below));
        // Nor do a Ctrl click on the file and Ctrl+Space, on the list that has the focus.
        QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier,
                          view->viewport()->mapTo(dialog, view->visualRect(b).center()));
        // In a Qt list with extended selection a Ctrl click on the selected row would take the
        // selection away; here it must stay.
        EXPECT_TRUE(view->selectionModel()->isSelected(b));
        ASSERT_EQ(QApplication::focusWidget(), view);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ControlModifier);
        EXPECT_TRUE(view->selectionModel()->isSelected(b));
        EXPECT_EQ(view->currentIndex(), b);
        QPushButton* open = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        QTest::mouseClick(window, Qt::LeftButton, {}, open->mapTo(dialog, open->rect().center()));
        // Set last, so the check after OpenFile fails if any step above broke off early.
        acted = true;
    });
    ASSERT_TRUE(dlg.OpenFile());
    EXPECT_TRUE(acted);
    EXPECT_EQ(dlg.FileName(), QStringLiteral("b.mdb"));
}
