/*
 * Tests the ordering windows: the proposal window in its three modes, the requisition list that
 * opens it for chosen lines, and the export chooser. A typical test chooses a SPIR by its visible
 * text, fills in fields and calls the OK handler, then checks print jobs, recorded files, scripted
 * message boxes and the database. The central rule is that a line gets its Ordered date only after
 * the printer took the job, not after a preview or a failed print. The clock is fixed so that this
 * date is known, and open windows are unloaded after each test.
 */
#include "AdviceFixture.h"

#include "advice/StockProposalStore.h"
#include "advice/mdiExportStock.h"
#include "advice/mdiRequisition.h"
#include "advice/mdiStockProposal.h"
#include "app/MdiChild.h"
#include "app/mdiMainForm.h"
#include "platform/sys/WorkFolder.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "support/DocumentRecorder.h"
#include "support/FakeOverview.h"
#include "support/ScopedClock.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/WholeControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>

namespace quorvel::test {
namespace {

// The advice fixture's SPIR 1 with a purchase order and supplier, and a second SPIR 2 of the project;
// part 5 (item 7) to order twice, part 6 (item 8) not to order.
class OrderingWindowsTest : public AdviceFixture {
protected:
    void SetUp() override
    {
        AdviceFixture::SetUp();
        // Without a WHERE this changes every SPIR there is at this point, so it must run before
        // SPIR 2 is inserted. Otherwise SPIR 2 would also get PO-1, ADV-1 and the equipment
        // supplier.
        exec("UPDATE SPIR SET PurchaseOrder = 'PO-1', AdvSpirNo = 'ADV-1', EquipmSuppl = 3");
        exec("INSERT INTO SPIR (SPIRID, ProjectCode, SPIRDescrip, SupplRef, PurchaseOrder, AdvSpirNo) "
             "VALUES (2, '####', 'Valves', 'REF2', 'PO-0', 'ADV-2')");
        // Gives part 5 a supplier record bound to SPIR 2, with a company, which the requisition
        // list needs before it shows the line.
        exec("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplPrice, Currency) "
             "VALUES (70, 5, 2, 3, 1, 'USD')");
        exec("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo, OrderQnty) VALUES (2, 5, 70, 1, '3')");
        exec("UPDATE SpirSpare SET OrderQnty = '2' WHERE SPIRID = 1 AND SparePartID = 5");
        // A quantity of 0 keeps part 6 from being ordered, so its line must stay unmarked when
        // SPIR 1 is printed.
        exec("UPDATE SpirSpare SET OrderQnty = '0' WHERE SPIRID = 1 AND SparePartID = 6");
        // The form's table stores persons by id while the combo boxes show names: choosing Bob has
        // to save 9, and a stored 4 has to show Ann.
        exec("INSERT INTO Person (PersonsID, PersonsName) VALUES (4, 'Ann'), (9, 'Bob')");
    }

    void TearDown() override
    {
        // Also clears windows that a failed test left open, so that the next test does not find
        // them through the registry.
        for (QWidget* w : ui::loadedForms())
            ui::UnloadForm(w);
        QApplication::processEvents();
    }

    // Runs the queued events before handing the window back. The pointer is good only until the
    // window is unloaded, which a successful OK of the order requisition brings about.
    static mdiStockProposal* openProposal(qint32 mode)
    {
        mdiStockProposal* window = mdiStockProposal::open(mode, false);
        QApplication::processEvents();
        return window;
    }

    // Selects by visible text, so a test does not depend on the order of the list. A missing text
    // fails here and leaves the choice as it was, but the calling test goes on, since ASSERT only
    // leaves this function.
    static void choose(ui::ComboBox* list, const QString& text)
    {
        const int i = list->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        list->setListIndex(i);
    }

    // A line that was never ordered has NULL here, which comes back as an empty string; the tests
    // compare with QString() to say not marked.
    static QString ordered(int spir, int part)
    {
        return scalar(QStringLiteral("SELECT Ordered FROM SpirSpare WHERE SPIRID = ? AND SparePartID = ?"), {spir, part})
            .toString();
    }

    ScriptedDialogs dialogs;
    // Files and print jobs are recorded apart, because a preview gives a file without a job.
    DocumentRecorder recorder;
    PrintRecorder printer;
    // Fixed at 5 March 2024, so a marked line must read 2024-03-05 whatever the day of the run.
    ScopedClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 0))};
};

TEST_F(OrderingWindowsTest, OrderRequisitionSavesTheFormPrintsAndMarksTheLines)
{
    mdiStockProposal* window = openProposal(mdiStockProposal::OrderRequisition);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Order requisition"));
    EXPECT_FALSE(window->frmNormalReport->isVisibleTo(window));
    // OK stays disabled until a SPIR is chosen.
    EXPECT_FALSE(window->cmdOK->isEnabled());
    ASSERT_EQ(window->cmbSPIR->ListCount(), 2);
    // PO-0 belongs to SPIR 2 and still comes first: the list is sorted by its text or purchase
    // order, not by id.
    EXPECT_EQ(window->cmbSPIR->List(0), QStringLiteral("PO-0 - Valves"));

    choose(window->cmbSPIR, QStringLiteral("PO-1 - Pumps"));
    EXPECT_TRUE(window->cmdOK->isEnabled());
    EXPECT_EQ(window->txtRequisitionNo->Text(), QStringLiteral("ADV-1"));
    EXPECT_EQ(window->txtCompany->Text(), QStringLiteral("Acme"));
    // The apostrophe would end a quoted text in a statement put together by hand; it has to reach
    // the table unchanged.
    window->txtDateReq->setText(QStringLiteral("May's end"));
    choose(window->cmbOriginator, QStringLiteral("Bob"));
    window->chkPreview->setChecked(false);
    window->cmdOK_Click();

    // Rows joins the columns with a bar and shows NULL as the given tilde. Bob is stored as 9, and
    // the Buyer nobody chose stays NULL.
    EXPECT_EQ(Rows(database(), QStringLiteral("SELECT EquipmentNo, OPCONUMBER, DateRequired, Originator, Buyer FROM "
                                              "StockProposFrm"),
                   {}, QStringLiteral("~")),
              QStringList{QStringLiteral("ADV-1|Acme|May's end|9|~")});
    EXPECT_EQ(printer.jobs().size(), 1);
    // A file is recorded even though the preview is off, next to the one print job.
    EXPECT_EQ(recorder.files().size(), 1);
    // Of three lines one is marked: part 6 of SPIR 1 has quantity 0, and part 5 of SPIR 2 belongs
    // to a SPIR that was not chosen.
    EXPECT_EQ(ordered(1, 5), QStringLiteral("2024-03-05"));
    EXPECT_EQ(ordered(1, 6), QString());
    EXPECT_EQ(ordered(2, 5), QString());
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("mdiStockProposal")));
}

TEST_F(OrderingWindowsTest, NothingIsMarkedAfterAPreviewOrAFailedPrint)
{
    mdiStockProposal* window = openProposal(mdiStockProposal::StockProposal);
    choose(window->cmbSPIR, QStringLiteral("PO-1 - Pumps"));
    window->chkPreview->setChecked(true);
    // The expected box has to be set up before the click, since the handler asks while it runs.
    dialogs.expectMsgBox(QStringLiteral("Note: Printed items via the preview option will not turn yellow."),
                         ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
    window->cmdOK_Click();
    EXPECT_EQ(recorder.files().size(), 1);
    EXPECT_TRUE(printer.jobs().isEmpty());
    EXPECT_EQ(ordered(1, 5), QString());
    // The tick is kept per project, as -1, and is read again when the window is next opened.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Preview FROM Project WHERE ProjectCode = '####'")).toInt(), -1);

    // A print the printer did not take, of either sheet: said so, and nothing marked.
    printer.failPrinting();
    for (const auto mode : {mdiStockProposal::StockProposal, mdiStockProposal::OrderRequisition}) {
        window = openProposal(mode);
        if (mode == mdiStockProposal::StockProposal) {
            EXPECT_TRUE(window->chkPreview->isChecked()); // the choice of the preview is kept
        }
        choose(window->cmbSPIR, QStringLiteral("PO-1 - Pumps"));
        // The preview is switched off because the printer is only asked then; with it on, the
        // failure set up above would not show.
        window->chkPreview->setChecked(false);
        dialogs.expectMsgBox(QStringLiteral("482: No program to print with."), ui::vbOKOnly | ui::vbCritical,
                             ui::vbOK);
        window->cmdOK_Click();
        EXPECT_EQ(ordered(1, 5), QString());
    }
    EXPECT_TRUE(printer.jobs().isEmpty());
}

// A printer that takes the job, after which no folder of the user's own is left for the preview.
class PrinterTakingTheWorkFolder final : public xl::PrintService {
public:
    // Puts itself in the place of the current print service and remembers that one. The destructor
    // puts it back, so objects of this kind must end in the reverse order of their creation.
    PrinterTakingTheWorkFolder() : m_previous(xl::setPrintService(this)) {}
    ~PrinterTakingTheWorkFolder() override { xl::setPrintService(m_previous); }
    void print(const QString&, int, bool) override
    {
        ++jobs;
        // Write access for others makes the existing work folder one that no longer counts as the
        // user's own.
        QFile::setPermissions(sys::userWorkFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::WriteOther | QFile::ExeOther);
        // Nothing can be created under /proc, so no replacement folder can be made either. Both
        // steps are needed for the preview to fail.
        sys::setTempFolder(QStringLiteral("/proc/no-temporary-folder"));
    }
    // Counted here because the fixture's recorder is displaced while this object lives and sees
    // none of these jobs.
    int jobs = 0;

private:
    xl::PrintService* m_previous;
};

// Marking depends on the print alone. The order is print, mark, preview: the error comes after the
// job was taken, so it is reported but must not undo or prevent the date, or the parts might be
// ordered twice.
TEST_F(OrderingWindowsTest, APrintThePrinterTookMarksTheLinesAlsoWhenItsPreviewFails)
{
    mdiStockProposal* window = openProposal(mdiStockProposal::OrderRequisition);
    choose(window->cmbSPIR, QStringLiteral("PO-1 - Pumps"));
    window->chkPreview->setChecked(false);
    // Created after the window is open and before OK, and gone at the end of the test body, so
    // TearDown runs with the former print service.
    PrinterTakingTheWorkFolder printerThenNoFolder;
    dialogs.expectMsgBox(QStringLiteral("75: No folder of the user's own can be made to save the workbook in."),
                         ui::vbOKOnly | ui::vbCritical, ui::vbOK);
    window->cmdOK_Click();
    EXPECT_EQ(printerThenNoFolder.jobs, 1);
    EXPECT_TRUE(recorder.files().isEmpty());
    EXPECT_EQ(ordered(1, 5), QStringLiteral("2024-03-05"));
}

TEST_F(OrderingWindowsTest, StockProposalLoadsAndSavesItsFieldsAndChoosingAnotherSpirClearsThem)
{
    // Buyer 4 is Ann, while Originator 99 matches no person and must leave its box without a
    // choice.
    exec("INSERT INTO StockProposFrm (SPIRID, ReasonProposal, StoreNumber, Buyer, Originator, Requisitioner) "
         "VALUES (1, 'Wear', '12', 4, 99, 4)");
    mdiStockProposal* window = openProposal(mdiStockProposal::StockProposal);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Stock proposal"));
    EXPECT_TRUE(window->frmNormalReport->isVisibleTo(window));
    choose(window->cmbSPIR, QStringLiteral("PO-1 - Pumps"));
    EXPECT_EQ(window->txtReason->Text(), QStringLiteral("Wear"));
    EXPECT_EQ(window->txtStoreNo->Text(), QStringLiteral("12"));
    EXPECT_EQ(window->cmbBuyer->Text(), QStringLiteral("Ann"));
    EXPECT_EQ(window->cmbOriginator->ListIndex(), -1); // a person not in the list

    // SPIR 2 has no saved form. Its choice must empty the fields rather than leave Wear, 12 and
    // Ann standing, which OK would then save under the wrong SPIR.
    choose(window->cmbSPIR, QStringLiteral("PO-0 - Valves"));
    EXPECT_EQ(window->txtReason->Text(), QString());
    EXPECT_EQ(window->txtStoreNo->Text(), QString());
    EXPECT_EQ(window->cmbBuyer->ListIndex(), -1);
    EXPECT_EQ(window->txtRequisitionNo->Text(), QStringLiteral("ADV-2"));
    // SPIR 2 was inserted after the UPDATE in SetUp and so has no equipment supplier to name.
    EXPECT_EQ(window->txtCompany->Text(), QString());

    window->txtReason->setText(QStringLiteral("Pump's wear"));
    choose(window->cmbApproved, QStringLiteral("Bob"));
    window->chkPreview->setChecked(true);
    dialogs.expectMsgBox(QStringLiteral("Note: Printed items via the preview option will not turn yellow."),
                         ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
    window->cmdOK_Click();
    // The form is saved even for a preview. SPIR 1 keeps its row, and SPIR 2 gets one of its own
    // with Bob as 9 and NULL for the boxes left without a choice.
    EXPECT_EQ(Rows(database(),
                   QStringLiteral("SELECT SPIRID, ReasonProposal, AppSuppDepartm, Buyer, Requisitioner FROM "
                                  "StockProposFrm ORDER BY SPIRID"),
                   {}, QStringLiteral("~")),
              (QStringList{QStringLiteral("1|Wear|~|4|4"), QStringLiteral("2|Pump's wear|9|~|~")}));
}

// The list names a SPIR by purchase order, the overview's tree by supplier reference: the window opens on
// the SPIR at or above the tree's selection, found by its id.
TEST_F(OrderingWindowsTest, TheReportCommandsOpenOnTheSpirSelectedInTheOverview)
{
    auto* overview = new FakeOverview;
    // Node keys are a letter and an id: S1 is SPIR 1. The captions use REF1 and REF2, which do not
    // occur in the combo box, so matching by text would find nothing.
    overview->tree->Add(QStringLiteral("S1"), QStringLiteral("REF1 - Pumps"));
    overview->tree->Add(QStringLiteral("S1"), ui::TreeView::tvwChild, QStringLiteral("E10"), QStringLiteral("Pump"));
    overview->tree->Add(QStringLiteral("S2"), QStringLiteral("REF2 - Valves"));
    // The first case selects a child, so the code has to climb from E10 to S1; the second selects
    // the SPIR node itself. They also cover both mode words.
    const struct {
        const char* mode;
        const char* selected;
        int formMode;
        const char* spir;
    } cases[] = {{"Normal", "E10", mdiStockProposal::StockProposal, "PO-1 - Pumps"},
                 {"Simple", "S2", mdiStockProposal::OrderRequisition, "PO-0 - Valves"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        overview->select(QString::fromLatin1(c.selected));
        RunStockProposalReport(QString::fromLatin1(c.mode));
        auto* window = qobject_cast<mdiStockProposal*>(ui::findForm(QStringLiteral("mdiStockProposal")));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->FormMode, c.formMode);
        EXPECT_EQ(window->cmbSPIR->Text(), QString::fromLatin1(c.spir));
        EXPECT_TRUE(window->txtRequisitionNo->isEnabled());
        // Unloaded between the cases so that the second command has to open a window itself
        // instead of finding the first one.
        ui::UnloadForm(window);
        QApplication::processEvents();
    }
}

TEST_F(OrderingWindowsTest, RequisitionPrintsAndMarksExactlyTheChosenLines)
{
    // Adds a line with an empty quantity text, besides the 0 that part 6 already has on this SPIR.
    exec("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo, OrderQnty) VALUES (1, 6, 60, 9, '')");
    mdiRequisition::open();
    QApplication::processEvents();
    auto* window = qobject_cast<mdiRequisition*>(ui::findForm(QStringLiteral("mdiRequisition")));
    ASSERT_TRUE(window);
    // Part 6 has no SPIR-bound supplier record with a company; the lines of part 5 are listed.
    ASSERT_EQ(window->lvSpares->Count(), 2);
    // Here the key is the part id and the SPIR id, so A5/1 and A5/2 are the same part on two
    // SPIRs.
    EXPECT_TRUE(window->lvSpares->FindKey(QStringLiteral("A5/1")));
    EXPECT_TRUE(window->lvSpares->FindKey(QStringLiteral("A5/2")));
    window->lvSpares->FindKey(QStringLiteral("A5/2")).setSelected(true);
    // The handler is called by hand after the selection is set in code; it is what enables OK.
    window->lvSpares_Click();
    EXPECT_TRUE(window->cmdOK->isEnabled());
    window->chkPreview->setChecked(false);
    // This OK prints nothing yet. It opens the proposal window for the selected lines, and that
    // window's own OK prints and marks them.
    window->cmdOK_Click();

    auto* dialog = qobject_cast<mdiStockProposal*>(ui::findForm(QStringLiteral("mdiStockProposal")));
    ASSERT_TRUE(dialog);
    QApplication::processEvents();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Generic requisition"));
    // The lines were chosen in the list, so there is no SPIR left to choose.
    EXPECT_FALSE(dialog->cmbSPIR->isVisibleTo(dialog));
    dialog->txtDateReq->setText(QStringLiteral("soon"));
    choose(dialog->cmbRequisitioner, QStringLiteral("Ann"));
    dialog->cmdOK_Click();

    EXPECT_EQ(printer.jobs().size(), 1);
    EXPECT_EQ(ordered(2, 5), QStringLiteral("2024-03-05"));
    // The same part on SPIR 1 was listed but not selected: marking goes by SPIR and part together.
    EXPECT_EQ(ordered(1, 5), QString());
    QApplication::processEvents();
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("mdiRequisition")));
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("mdiStockProposal")));
}

// The requisition list shows each column's caption whole, and every column in the window as it opens
// in the main window.
TEST_F(OrderingWindowsTest, RequisitionListShowsEveryCaptionWholeAndInView)
{
    mdiMainForm main;
    main.resize(1280, 900);
    // Section positions and widths mean something only once the windows are shown and laid out, so
    // the main window is given a fixed size and shown first.
    main.show();
    mdiRequisition::open();
    QApplication::processEvents();
    auto* window = qobject_cast<mdiRequisition*>(ui::findForm(QStringLiteral("mdiRequisition")));
    ASSERT_TRUE(window);
    const QHeaderView* header = window->lvSpares->header();
    int shown = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        ++shown;
        const QString caption = window->lvSpares->headerItem()->text(column);
        EXPECT_GE(header->sectionSize(column), ui::headerWidthToShow(header, column)) << caption.toStdString();
        // The right edge of a column, its position plus its width, may not pass the width of the
        // header; otherwise the user would have to scroll.
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column), header->width())
            << caption.toStdString();
    }
    // Without this count the loop would also pass if every column were hidden.
    EXPECT_EQ(shown, 6);
    // Unloaded while main still exists: main is destroyed at the end of the test body, before
    // TearDown runs.
    ui::UnloadForm(window);
}

// The requisition list takes the lines whose stored quantity is above zero, in the point form or in
// the user's form an older version stored, and shows it in the user's form.
TEST_F(OrderingWindowsTest, RequisitionListReadsStoredQuantitiesInEitherForm)
{
    // Stored 0.5 and 0,5 both show as 0,5 in German, and 1234.5 shows as 1234,5 without a
    // thousands separator. Zero, negative, non-numeric and empty texts are left out instead of
    // raising an error.
    const struct {
        const char* stored;
        bool german;
        const char* shown; // nullptr: not listed
    } cases[] = {
        {"0.5", false, "0.5"}, {"0.5", true, "0,5"},  {"0,5", true, "0,5"},   {"1234.5", true, "1234,5"},
        {"0", true, nullptr},  {"-1", true, nullptr}, {"two", true, nullptr}, {"", false, nullptr},
    };
    for (const auto& c : cases) {
        // Made anew in each round, so every case reads and shows numbers in its own locale.
        const ScopedLocale locale(c.german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
        database().execute(QStringLiteral("UPDATE SpirSpare SET OrderQnty = ? WHERE SPIRID = 2"),
                           {QString::fromLatin1(c.stored)});
        QStringList listed;
        // SPIR 1 has an orderable line too, so only lines of SPIR 2 are compared.
        for (const RequisitionLine& line : RequisitionLines(database()))
            if (line.spirId == 2)
                listed << line.orderQnty;
        EXPECT_EQ(listed, c.shown ? QStringList{QString::fromLatin1(c.shown)} : QStringList()) << c.stored;
    }
}

// In the main window, as the program shows them: every mode at its own size and maximised, with the
// stock proposal's frame and the long preview caption, in an English and a German locale.
TEST_F(OrderingWindowsTest, EveryModeShowsItsControlsWholeAtItsSizeAndMaximised)
{
    mdiMainForm main;
    main.resize(1280, 900);
    main.show();
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        const ScopedLocale scoped(locale);
        for (const auto mode : {mdiStockProposal::OrderRequisition, mdiStockProposal::StockProposal,
                                mdiStockProposal::GenericRequisition}) {
            SCOPED_TRACE(locale.name().toStdString() + " mode " + std::to_string(mode));
            mdiStockProposal* window = openProposal(mode);
            // The generic requisition hides the SPIR box, so a choice is made only in the other
            // two modes.
            if (mode != mdiStockProposal::GenericRequisition)
                choose(window->cmbSPIR, QStringLiteral("PO-1 - Pumps"));
            ExpectWholeAtSizeAndMaximised(window);
            // Each round needs a fresh window, or the size and maximised state of the last mode
            // would carry over.
            ui::UnloadForm(window);
            QApplication::processEvents();
        }
    }
}

TEST_F(OrderingWindowsTest, TheExportChooserOpensOnceAndDoesNothing)
{
    mdiExportStock::open();
    mdiExportStock::open();
    QApplication::processEvents();
    int count = 0;
    // Adds 1 for each loaded form of that name, so a second window from the second open would make
    // 2.
    for (QWidget* w : ui::loadedForms())
        count += w->objectName() == QStringLiteral("mdiExportStock");
    EXPECT_EQ(count, 1);
    auto* window = qobject_cast<mdiExportStock*>(ui::findForm(QStringLiteral("mdiExportStock")));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Export Stockproposal"));
    // Neither button does anything: the window stays loaded after both clicks.
    window->cmdOK->click();
    window->cmdCancel->click();
    EXPECT_TRUE(ui::IsFormLoaded(QStringLiteral("mdiExportStock")));
    EXPECT_EQ(window->cmbSPIR->ListCount(), 0);
}

} // namespace
} // namespace quorvel::test
