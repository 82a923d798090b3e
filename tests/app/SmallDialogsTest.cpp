/*
 * Checks the small windows of the application: their fixed texts, which parts show at the start,
 * where they appear on the screen and what answer the question dialog leaves behind. Most checks
 * read the public widgets directly. The answer of the question dialog comes back through a global
 * string, which is read once the modal loop has ended. Real widgets are created, so a QApplication
 * must exist before these tests run.
 */
#include "app/frmAbout.h"
#include "app/frmBusy.h"
#include "app/frmProgress.h"
#include "app/frmQuestionYesNoYestoAll.h"
#include "app/frmSplash.h"
#include "app/mdiMainForm.h"
#include "platform/runtime/Error.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quorvel;

TEST(frmSplash, ShowsTheVersionAndTheSupplierPicture)
{
    frmSplash splash;
    EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Version 7.0.0"));
    // The splash is never shown here, and isVisible() would be false for both pictures. isHidden()
    // tells whether the picture itself was hidden.
    EXPECT_FALSE(splash.imgsupplier->isHidden());
    EXPECT_TRUE(splash.imgAdvisor->isHidden());
}

TEST(frmAbout, ShowsTitleVersionAndCaption)
{
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quorvel"));
    EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Quorvel"));
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version 7.0.0"));
    EXPECT_TRUE(about.txtText->isReadOnly());
}

// Every line gets a line break in front and none behind, whether the file ends its lines with \n
// or \r\n. The final line end adds no empty line, and an empty file gives an empty text instead of
// a lone break.
TEST(frmAbout, LicenceTextStartsWithALineBreakBeforeEveryLine)
{
    QTemporaryDir dir;
    struct Case {
        const char* content;
        const char* text;
    };
    const Case cases[] = {
        {"one\ntwo\r\nthree\n", "\r\none\r\ntwo\r\nthree"},
        {"", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::number(++n) + QStringLiteral(".txt"));
        QFile f(path);
        // Opened without the Text flag, so Qt writes the bytes as given and the mix of line ends
        // reaches the reader on every platform.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        // Closing flushes the buffered content; the reader opens the file by its path and could
        // otherwise find it empty.
        f.close();
        EXPECT_EQ(ReadLicenceText(path), QString::fromLatin1(c.text));
    }
    // Caught by hand and not with EXPECT_THROW, because the error number has to be checked as
    // well.
    try {
        ReadLicenceText(dir.filePath(QStringLiteral("missing.txt")));
        ADD_FAILURE() << "a missing file reads";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.number(), runtime::Error::FileNotFound);
    }
}

TEST(frmProgress, StartsWithTwoVisibleCounterRowsOfDesignedCaptions)
{
    frmProgress progress;
    // isVisible() is true only inside a shown window, so the row checks below depend on this call.
    progress.show();
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Status"));
    EXPECT_EQ(progress.lblTeller1->text(), QStringLiteral("Imported:"));
    EXPECT_EQ(progress.lblTeller2->text(), QStringLiteral("Not imported:"));
    EXPECT_EQ(progress.lblteller3->text(), QStringLiteral("Updated:"));
    EXPECT_EQ(progress.lblTeller4->text(), QStringLiteral("Deleted:"));
    EXPECT_EQ(progress.lblTeller5->text(), QStringLiteral("Linked:"));
    // A row is a caption and its number, such as lblTeller1 with lblTeller12. Two rows show; the
    // other three have their captions but stay out of sight.
    for (QLabel* shown : {progress.lblTeller1, progress.lblTeller12, progress.lblTeller2, progress.lblTeller22})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    for (QLabel* hidden : {progress.lblteller3, progress.lblTeller33, progress.lblTeller4, progress.lblTeller44,
                           progress.lblTeller5, progress.lblTeller55})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(progress.lblTeller12->text(), QStringLiteral("0"));
}

// The status windows stand over the middle of the main window, not in the screen's corner; a caller
// that places one itself keeps its place. Before the main window shows, the splash stands in the
// middle of the screen.
TEST(StatusWindows, StandOverTheMiddleOfTheMainWindowUnlessPlaced)
{
    // Centres are whole pixels, so an odd width or height can shift one by a pixel on either axis;
    // the sum of both offsets may therefore be up to 2.
    const auto centred = [](const QWidget& w, const QRect& over) {
        return (w.frameGeometry().center() - over.center()).manhattanLength() <= 2;
    };
    // Shown before a main window exists in this test, which is why the screen is the reference
    // here and the main window further down.
    frmSplash splash;
    splash.show();
    EXPECT_TRUE(centred(splash, splash.screen()->availableGeometry()));

    mdiMainForm main;
    main.setGeometry(300, 200, 1000, 700);
    main.show();
    frmProgress progress;
    progress.show();
    EXPECT_TRUE(centred(progress, main.frameGeometry()));
    frmBusy busy;
    busy.show();
    EXPECT_TRUE(centred(busy, main.frameGeometry()));

    frmProgress placed;
    // The move has to come before show(), as placing happens at showing; this position must then
    // survive it.
    placed.move(40, 30);
    placed.show();
    EXPECT_EQ(placed.pos(), QPoint(40, 30));
}

namespace {

// Shows the question modally and, once it is up, presses the button (nullptr: closes it).
QString ask(frmQuestionYesNoYestoAll& dialog, const QString& question, QPushButton* button,
            QString* shownText = nullptr)
{
    dialog.strVraag = question;
    // exec() blocks until the dialog closes, so the press is queued first and runs from the
    // dialog's own event loop. The captured references stay valid because this function is still
    // waiting in exec() by then.
    QTimer::singleShot(0, &dialog, [&] {
        if (shownText)
            *shownText = dialog.lblVraag->text();
        // The label is copied before this point, while the question is still up.
        if (button)
            button->click();
        else
            dialog.close();
    });
    dialog.exec();
    return gstrQuestionAnswer;
}

} // namespace

TEST(frmQuestionYesNoYestoAll, EachButtonLeavesItsAnswerAndTheCloseBoxNone)
{
    frmQuestionYesNoYestoAll dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Overwrite current value?"));
    EXPECT_EQ(ask(dialog, QStringLiteral("q"), dialog.btnYes), QStringLiteral("Yes"));
    EXPECT_EQ(ask(dialog, QStringLiteral("q"), dialog.btnNo), QStringLiteral("No"));
    EXPECT_EQ(ask(dialog, QStringLiteral("q"), dialog.btnYestoAll), QStringLiteral("YesToAll"));
    // Runs last on purpose: the answer before it was YesToAll, so an empty result shows that
    // closing does not leave an earlier answer standing.
    EXPECT_EQ(ask(dialog, QStringLiteral("q"), nullptr), QString());
}

TEST(frmQuestionYesNoYestoAll, ASecondShowingShowsTheNewQuestion)
{
    frmQuestionYesNoYestoAll dialog;
    QString shown;
    ask(dialog, QStringLiteral("Overwrite A?"), dialog.btnYes, &shown);
    EXPECT_EQ(shown, QStringLiteral("Overwrite A?"));
    // The same dialog object is used again, so a label filled only once, at construction or first
    // showing, would still read Overwrite A?
    ask(dialog, QStringLiteral("Overwrite B?\rwith C"), dialog.btnNo, &shown);
    EXPECT_EQ(shown, QStringLiteral("Overwrite B?\nwith C")); // a carriage return alone breaks the line
}
