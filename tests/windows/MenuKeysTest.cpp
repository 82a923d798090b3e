// The keyboard user and the menu bar: a selection made with Shift and the arrows, then the Edit menu opened with
// Alt+E and its item's letter; a menu key or Alt alone and Escape, then typing; Alt alone and a letter no menu has;
// the keyboard taken elsewhere from the menu bar; the menu bar's hold ended by a switch of windows or a click beside
// it; every way of pasting.
// Keys go to the main window as the keyboard sends them, to the control that has the focus or the open menu.
#include "overview/OverviewEquipmentPanel.h"
#include "overview/OverviewSpirPanel.h"
#include "overview/mdiOverview.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/VbKeys.h"
#include "records/mdiSpir.h"
#include "spareparts/SpareListWindow.h"
#include "spareparts/mdiSparePart.h"
#include "support/MainWindowClicks.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowSwitch.h"
#include "windows/ProgramWindows.h"

#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::test {
namespace {

// What the user does, named for a test's trace.
struct Steps {
    const char* what;
    std::function<void()> keys;
};

class MenuKeys : public ProgramWindows {
protected:
    void SetUp() override
    {
        ProgramWindows::SetUp();
        // The SPIR complete enough for OK to store it.
        run("UPDATE SPIR SET FocalPointSuppl = 'Dr. Joachim Weißmann' WHERE SPIRID = 1");
        // A main window that holds the overview whole.
        main->showNormal();
        ASSERT_TRUE(ShowInMainWindow(*main));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(main->windowHandle(), k, modifiers);
    }
    void type(const char* text) const
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(main->windowHandle(), *c);
    }
    // Alt pressed and let go alone, as the keyboard sends it.
    void altAlone() const
    {
        QTest::sendKeyEvent(QTest::Press, main->windowHandle(), Qt::Key_Alt, QString(), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, main->windowHandle(), Qt::Key_Alt, QString(), Qt::AltModifier);
    }
    // The ways the menu bar takes the keyboard and keeps it, after none.
    std::vector<Steps> menuBarHolds() const
    {
        return {
            {"no menu", [] {}},
            {"Alt", [this] { altAlone(); }},
            {"Alt+E, Escape",
             [this] {
                 key(Qt::Key_E, Qt::AltModifier);
                 key(Qt::Key_Escape);
             }},
            {"Alt, E, Escape",
             [this] {
                 altAlone();
                 type("e");
                 key(Qt::Key_Escape);
             }},
        };
    }
    // A click into the box, then its last characters selected with Shift and the arrows.
    void selectLast(QWidget* box, int characters) const
    {
        ClickMiddle(box);
        const QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && (box == focus || box->isAncestorOf(focus) || focus->isAncestorOf(box)));
        key(Qt::Key_End);
        for (int i = 0; i < characters; ++i)
            key(Qt::Key_Left, Qt::ShiftModifier);
    }
    // The overview showing the SPIR, its description typed over with the text given.
    OverviewSpirPanel* spirPanel(const char* description)
    {
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                          NodeTextPoint(overview()->SpirTreeView(), QStringLiteral("S1")));
        OverviewSpirPanel* panel = overview()->fraSpir;
        EXPECT_TRUE(panel->isVisibleTo(overview()));
        ClickMiddle(panel->txtSpirDescription);
        key(Qt::Key_A, Qt::ControlModifier);
        type(description);
        return panel;
    }
    // The spare-part editor opened from the spare-part list on the catalogue part G-3, with Edit.
    mdiSparePart* editorOfGasket()
    {
        run("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo) VALUES "
            "(3, 'Gasket', 'Acme', 'G-3')");
        run("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, SupplPrice, "
            "Currency) VALUES (13, 3, 0, 1, 'G-3', 7, 'EUR')");
        run("INSERT INTO OrigSpareManuf (CompanyName, SupplierCode) VALUES ('Delta Castings', 'DC'), "
            "('Dexamet GmbH', 'DX')");
        ui::TreeView* tree = overview()->SpirTreeView();
        if (!tree->Node(QStringLiteral("S1")).Expanded())
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, ExpandSignPoint(tree, QStringLiteral("S1")));
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, NodeTextPoint(tree, QStringLiteral("E10")));
        ClickMenuItem(*main, QStringLiteral("mnuOptions"), QStringLiteral("mnuSpareParts"));
        auto* list = qobject_cast<SpareListWindow*>(ui::findForm(QStringLiteral("mdiSpareList")));
        EXPECT_TRUE(list);
        ClickMiddle(list->cmdFind);
        ui::ListView* view = list->SpareListView;
        EXPECT_EQ(view->Count(), 1);
        ClickAt(view->viewport(), view->visualItemRect(view->Item(1).item()).center());
        ClickMiddle(list->cmdEdit);
        mdiSparePart* editor = LoadedSparePartEditor();
        EXPECT_TRUE(editor);
        return editor;
    }
    static QString stored(const char* sql)
    {
        return cdata().dbCurrent->openRecordset(QString::fromUtf8(sql)).field(0).toString();
    }
};

// Edit > Cut, Copy, Paste and Delete chosen with Alt+E and the item's letter act on the selection made with Shift
// and the arrows, and the clipboard holds only what was cut or copied. A menu key (Alt+E, or Alt+F, whose letter the
// overview's button "&Find" shares) or Alt alone, then Escape until the menu bar lets go: the box has its selection
// back, and the letters typed replace it. OK stores what the box shows, without its trailing blank.
TEST_F(MenuKeys, TheEditMenuAndTheNextKeysActOnTheSelection)
{
    const auto menuThenTwoEscapes = [&](Qt::Key menu) {
        return [this, menu] {
            key(menu, Qt::AltModifier);
            key(Qt::Key_Escape);
            key(Qt::Key_Escape);
            type("AZ");
        };
    };
    const struct {
        const char* what;
        std::function<void()> keys;
        const char* shown;
        const char* clipboard;
    } cases[] = {
        {"Alt+E, P",
         [&] {
             key(Qt::Key_E, Qt::AltModifier);
             key(Qt::Key_P);
         },
         "Pumpen QQ", "QQ"},
        {"Alt+E, T",
         [&] {
             key(Qt::Key_E, Qt::AltModifier);
             key(Qt::Key_T);
         },
         "Pumpen", "alt"},
        {"Alt+E, D",
         [&] {
             key(Qt::Key_E, Qt::AltModifier);
             key(Qt::Key_D);
         },
         "Pumpen ", "QQ"},
        {"Alt+E, C",
         [&] {
             key(Qt::Key_E, Qt::AltModifier);
             key(Qt::Key_C);
         },
         "Pumpen alt", "alt"},
        {"Alt+E, Escape, Escape, A, Z", menuThenTwoEscapes(Qt::Key_E), "Pumpen AZ", "QQ"},
        {"Alt+F, Escape, Escape, A, Z", menuThenTwoEscapes(Qt::Key_F), "Pumpen AZ", "QQ"},
        {"Alt, Escape, A, Z",
         [&] {
             altAlone();
             key(Qt::Key_Escape);
             type("AZ");
         },
         "Pumpen AZ", "QQ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OverviewSpirPanel* panel = spirPanel("Pumpen alt");
        selectLast(panel->txtSpirDescription, 3);
        ASSERT_EQ(panel->txtSpirDescription->SelText().toStdString(), "alt");
        QApplication::clipboard()->setText(QStringLiteral("QQ"));
        c.keys();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), panel->txtSpirDescription);
        EXPECT_EQ(panel->txtSpirDescription->Text().toStdString(), c.shown);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.clipboard);
        ClickMiddle(overview()->cmdOK);
        EXPECT_EQ(stored("SELECT SPIRDescrip FROM SPIR WHERE SPIRID = 1"), QString::fromLatin1(c.shown).trimmed());
    }
}

// A box whose selection was kept while the menu bar had the keyboard is left when a click takes the keyboard
// elsewhere, as without the menu: its LostFocus runs before the box clicked hears of the focus, its selection is
// gone, and Tab back into it selects its whole text, which the letter typed replaces.
TEST_F(MenuKeys, AClickElsewhereLeavesTheBoxTheMenuBarTookTheKeyboardFrom)
{
    for (const Steps& c : menuBarHolds()) {
        SCOPED_TRACE(c.what);
        OverviewSpirPanel* panel = spirPanel("Pumpen alt");
        ui::TextBox* description = panel->txtSpirDescription;
        selectLast(description, 3);
        QStringList heard;
        const QMetaObject::Connection lost =
            QObject::connect(description, &ui::TextBox::LostFocus, [&] { heard << QStringLiteral("LostFocus"); });
        const QMetaObject::Connection got = QObject::connect(panel->txtSupplierRef, &ui::TextBox::GotFocus,
                                                             [&] { heard << QStringLiteral("GotFocus"); });
        c.keys();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        ClickMiddle(panel->txtSupplierRef);
        QObject::disconnect(lost);
        QObject::disconnect(got);
        EXPECT_EQ(heard.join(u' ').toStdString(), "LostFocus GotFocus");
        EXPECT_EQ(description->SelLength(), 0);
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), description);
        type("Z");
        EXPECT_EQ(description->Text().toStdString(), "Z");
        ClickMiddle(overview()->cmdOK);
        EXPECT_EQ(stored("SELECT SPIRDescrip FROM SPIR WHERE SPIRID = 1").toStdString(), "Z");
    }
}

// After a menu chosen with its keys or closed with the mouse, a key that no control takes goes on as without the
// menu: none beeps, and the box keeps what it holds.
TEST_F(MenuKeys, NoKeyIsSwallowedAfterAMenu)
{
    const auto clickInEditMenu = [this](const QPoint& at) {
        QMenu* edit = main->menu(QStringLiteral("mnuEdit"));
        ASSERT_EQ(QApplication::activePopupWidget(), edit);
        QTest::mouseClick(edit->windowHandle(), Qt::LeftButton, {}, at);
    };
    const Steps cases[] = {
        {"no menu", [] {}},
        {"Alt, E, C",
         [&] {
             altAlone();
             key(Qt::Key_E);
             key(Qt::Key_C);
         }},
        {"Alt+E, C",
         [&] {
             key(Qt::Key_E, Qt::AltModifier);
             key(Qt::Key_C);
         }},
        {"Alt, E, Copy clicked",
         [&] {
             altAlone();
             key(Qt::Key_E);
             QMenu* edit = main->menu(QStringLiteral("mnuEdit"));
             clickInEditMenu(edit->actionGeometry(main->menuItem(QStringLiteral("mnuEditCopy"))).center());
         }},
        {"Alt, E, a click beside the menu",
         [&] {
             altAlone();
             key(Qt::Key_E);
             QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                               main->rect().bottomRight() - QPoint(20, 20));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OverviewSpirPanel* panel = spirPanel("Pumpen alt");
        selectLast(panel->txtSpirDescription, 3);
        ScriptedDialogs dialogs;
        c.keys();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), panel->txtSpirDescription);
        QList<int> heard;
        const QMetaObject::Connection down = QObject::connect(
            panel->txtSpirDescription, &ui::TextBox::KeyDown, [&](int& code, int) { heard << code; });
        for (Qt::Key k : {Qt::Key_F12, Qt::Key_F9, Qt::Key_Insert})
            key(k);
        QObject::disconnect(down);
        EXPECT_EQ(dialogs.beeps(), 0);
        EXPECT_EQ(heard, (QList<int>{ui::vbKeyF1 + 11, ui::vbKeyF1 + 8, ui::vbKeyInsert}));
        EXPECT_EQ(panel->txtSpirDescription->Text().toStdString(), "Pumpen alt");
        ClickMiddle(overview()->cmdOK);
    }
}

// Every way of pasting into a box of several lines takes what its length leaves room for, as Ctrl+V does: the
// equipment's "Manuf. Model/Type No." (72 characters) stores what it took, and Add SPIR's "Commercial conditions"
// (135) holds what it can store.
TEST_F(MenuKeys, EveryPasteIntoABoxOfSeveralLinesIsCutAtItsLength)
{
    const Steps ways[] = {
        {"Ctrl+V", [&] { key(Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [&] { key(Qt::Key_Insert, Qt::ShiftModifier); }},
        {"Edit > Paste clicked",
         [&] { ClickMenuItem(*main, QStringLiteral("mnuEdit"), QStringLiteral("mnuEditPaste")); }},
        {"Alt+E, P",
         [&] {
             key(Qt::Key_E, Qt::AltModifier);
             type("p");
         }},
        {"Alt, E, P",
         [&] {
             altAlone();
             type("ep");
         }},
    };
    const QString model = QStringLiteral("Etanorm ETN 065-040-250 GG ");
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        ui::TreeView* tree = overview()->SpirTreeView();
        if (!tree->Node(QStringLiteral("S1")).Expanded())
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, ExpandSignPoint(tree, QStringLiteral("S1")));
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, NodeTextPoint(tree, QStringLiteral("E10")));
        ui::MultiLineTextBox* type72 = overview()->fraEquipment->txtEquipType;
        ClickMiddle(type72);
        ASSERT_EQ(QApplication::focusWidget(), type72);
        key(Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(model.repeated(4));
        way.keys();
        EXPECT_EQ(type72->Text().toStdString(), model.repeated(3).left(72).toStdString());
        ClickMiddle(overview()->cmdOK);
        EXPECT_EQ(stored("SELECT EquipType FROM SPIREQUIP WHERE SPIREQUIPID = 10").toStdString(),
                  model.repeated(3).left(72).trimmed().toStdString());

        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, NodeTextPoint(tree, QStringLiteral("S1")));
        ClickMenuItem(*main, QStringLiteral("mnuOptions"), QStringLiteral("mnuSPIR"));
        auto* addSpir = qobject_cast<mdiSpir*>(ui::findForm(QStringLiteral("mdiSpir")));
        ASSERT_TRUE(addSpir);
        ClickMiddle(addSpir->txtRemarks);
        ASSERT_EQ(QApplication::focusWidget(), addSpir->txtRemarks);
        QApplication::clipboard()->setText(model.repeated(8));
        way.keys();
        EXPECT_EQ(addSpir->txtRemarks->Text().toStdString(), model.repeated(5).left(135).toStdString());
        delete OuterWindow(addSpir);
    }
}

// While the menu is open, the box shows its selection; Escape gives the box back with it.
TEST_F(MenuKeys, TheBoxKeepsItsSelectionWhileTheMenuIsOpen)
{
    OverviewSpirPanel* panel = spirPanel("Pumpen alt");
    selectLast(panel->txtSpirDescription, 3);
    key(Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), main->menu(QStringLiteral("mnuEdit")));
    EXPECT_EQ(panel->txtSpirDescription->SelText().toStdString(), "alt");
    key(Qt::Key_Escape);
    EXPECT_EQ(panel->txtSpirDescription->SelText().toStdString(), "alt");
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), panel->txtSpirDescription);
    EXPECT_EQ(panel->txtSpirDescription->SelText().toStdString(), "alt");
}

// The spare-part editor: Edit > Paste by its keys replaces the description's selection, and the original
// manufacturer's type-ahead, after a menu key and two Escapes, runs on the letters that replaced the selection.
TEST_F(MenuKeys, TheSparePartEditorsBoxesKeepTheirSelectionOverTheMenu)
{
    mdiSparePart* editor = editorOfGasket();
    ASSERT_TRUE(editor);
    selectLast(editor->txtSPDescription, 3);
    QApplication::clipboard()->setText(QStringLiteral("QQ"));
    key(Qt::Key_E, Qt::AltModifier);
    key(Qt::Key_P);
    EXPECT_EQ(editor->txtSPDescription->Text().toStdString(), "GasQQ");

    selectLast(editor->cmbOrigManuf->lineEdit(), 4);
    ASSERT_EQ(editor->cmbOrigManuf->lineEdit()->selectedText().toStdString(), "Acme");
    key(Qt::Key_E, Qt::AltModifier);
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    type("D");
    EXPECT_EQ(editor->cmbOrigManuf->Text().toStdString(), "Delta Castings");
    type("ex");
    EXPECT_EQ(editor->cmbOrigManuf->Text().toStdString(), "Dexamet GmbH");
    EXPECT_EQ(editor->cmbOrigManuf->SelStart(), 3);
    DiscardSparePartEditor(editor);
}

// Alt alone gives the menu bar the keyboard and marks its first menu as an open menu's title is marked; a letter
// that opens no menu beeps and types nothing, and the menu bar keeps the keyboard; Escape gives it back to the box
// with its selection.
TEST_F(MenuKeys, AltAloneMarksTheMenuThatHasTheKeyboard)
{
    OverviewSpirPanel* panel = spirPanel("Pumpen alt");
    selectLast(panel->txtSpirDescription, 3);
    QMenuBar* bar = main->menuBar();
    const QRect file = bar->actionGeometry(bar->actions().first());
    const auto marked = [&] {
        const QImage shown = bar->grab(file).toImage();
        const QColor highlight = bar->palette().color(QPalette::Highlight);
        int pixels = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                pixels += shown.pixelColor(x, y) == highlight;
        return pixels > file.width() * file.height() / 3;
    };
    EXPECT_FALSE(marked());
    altAlone();
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_TRUE(marked());
    ScriptedDialogs dialogs;
    type("q");
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_TRUE(marked());
    EXPECT_EQ(panel->txtSpirDescription->Text().toStdString(), "Pumpen alt");
    key(Qt::Key_Escape);
    EXPECT_FALSE(marked());
    EXPECT_EQ(QApplication::focusWidget(), panel->txtSpirDescription);
    EXPECT_EQ(panel->txtSpirDescription->SelText().toStdString(), "alt");
    // A letter of a menu opens it.
    altAlone();
    type("e");
    EXPECT_EQ(QApplication::activePopupWidget(), main->menu(QStringLiteral("mnuEdit")));
    EXPECT_EQ(dialogs.beeps(), 1);
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), panel->txtSpirDescription);
}

// A switch to another program's window and back, or a click beside the menu bar (on a label, into the panel's empty
// area), ends the menu bar's hold on the keyboard, after Alt alone as after a menu and Escape: the box it was taken from
// has the keyboard back with its selection, never having been left, as without the menu bar, and the letters typed
// replace the selection, open no menu and beep none.
TEST_F(MenuKeys, ASwitchOfWindowsOrAClickBesideTheMenuBarGivesTheKeyboardBack)
{
    // The caption "Plant:".
    const auto label = [this]() -> QWidget* {
        const OverviewSpirPanel* panel = overview()->fraSpir;
        for (QLabel* caption : panel->findChildren<QLabel*>())
            if (caption->buddy() == panel->txtPlant)
                return caption;
        return nullptr;
    };
    // A point of the panel below its last button where no control lies.
    const auto emptyArea = [this]() -> std::optional<QPoint> {
        OverviewSpirPanel* panel = overview()->fraSpir;
        const QPoint below = panel->cmdSpirHistory->mapTo(panel, panel->cmdSpirHistory->rect().bottomLeft());
        for (int y = below.y() + 10; y < panel->height() - 10; y += 10) {
            const QWidget* there = panel->childAt(panel->width() / 2, y);
            if (!there || (there->focusPolicy() == Qt::NoFocus && !qobject_cast<const QLabel*>(there)))
                return QPoint(panel->width() / 2, y);
        }
        return std::nullopt;
    };
    const Steps ends[] = {
        {"a switch to another program's window and back", [&] { ASSERT_TRUE(SwitchToAnotherProgramAndBack(*main)); }},
        {"a click on a label",
         [&] {
             QWidget* plant = label();
             ASSERT_TRUE(plant);
             ClickMiddle(plant);
         }},
        {"a click into the empty area",
         [&] {
             const std::optional<QPoint> at = emptyArea();
             ASSERT_TRUE(at);
             ClickAt(overview()->fraSpir, *at);
         }},
    };
    for (const Steps& hold : menuBarHolds()) {
        for (const Steps& end : ends) {
            SCOPED_TRACE(std::string(hold.what) + ", " + end.what);
            [&] {
                OverviewSpirPanel* panel = spirPanel("Pumpen alt");
                ui::TextBox* description = panel->txtSpirDescription;
                selectLast(description, 3);
                ScriptedDialogs dialogs;
                int left = 0;
                const QMetaObject::Connection lost =
                    QObject::connect(description, &ui::TextBox::LostFocus, [&] { ++left; });
                hold.keys();
                end.keys();
                QObject::disconnect(lost);
                EXPECT_EQ(left, 0);
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                EXPECT_FALSE(main->menuBar()->hasFocus());
                // Typing into the menu bar would open a menu and run its command.
                ASSERT_EQ(QApplication::focusWidget(), description);
                EXPECT_EQ(description->SelText().toStdString(), "alt");
                type("Pumpe");
                EXPECT_EQ(dialogs.beeps(), 0);
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                EXPECT_EQ(description->Text().toStdString(), "Pumpen Pumpe");
            }();
            if (main->menuBar()->hasFocus())
                key(Qt::Key_Escape);
            ClickMiddle(overview()->cmdOK);
            EXPECT_EQ(stored("SELECT SPIRDescrip FROM SPIR WHERE SPIRID = 1").toStdString(), "Pumpen Pumpe");
        }
    }
}

} // namespace
} // namespace quorvel::test
