/*
 * Checks the list of loaded windows and what is done through it: finding a window by name, keeping
 * one instance per name, giving it the focus, unloading by name or prefix, and placing it over the
 * main window. Windows get into the list through registerForm, or through showForm and
 * formInstance, which call a factory only when no window of that name is loaded. The list and the
 * main window outlive a single test, so a test that registers windows ends by destroying or
 * unloading them, and the one that sets a main window clears it again.
 */
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

using namespace quorvel::ui;

namespace {

// A window that may refuse to close, as a window with unsaved changes does.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(const QString& name, QWidget* parent = nullptr) : QWidget(parent) { setObjectName(name); }
    // Read at each close, so a test can turn the refusal on and off while the window is loaded.
    bool refuse = false;

protected:
    // An ignored close event makes QWidget::close() return false and leaves the window open; that
    // is how a refusal reaches the caller.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!refuse); }
};

// deleteLater() only posts an event, and no event loop runs in a test body to carry it out.
// Sending the posted deletions here, for every receiver, makes closed windows really go before the
// next check.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList loadedNames()
{
    QStringList names;
    for (QWidget* form : loadedForms())
        names.append(form->objectName());
    return names;
}

} // namespace

TEST(FormsRegistry, FindsLoadedWindowsByNameInLoadOrder)
{
    auto overview = std::make_unique<Window>(QStringLiteral("mdiOverview"));
    auto splash = std::make_unique<Window>(QStringLiteral("frmSplash"));
    // Differs from the first window in case alone, so the lookups below must choose between the
    // two.
    auto second = std::make_unique<Window>(QStringLiteral("MDIOVERVIEW"));
    registerForm(overview.get());
    registerForm(splash.get());
    registerForm(second.get());
    registerForm(overview.get()); // twice: still once in the list

    EXPECT_EQ(loadedNames(), QStringList({"mdiOverview", "frmSplash", "MDIOVERVIEW"}));
    // IsFormLoaded ignores case while FormExists compares it exactly: "MdiOverview" is found,
    // "FRMSPLASH" is not. Both want the whole name, so "mdiOverview2" finds nothing.
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("MdiOverview")));
    EXPECT_TRUE(FormExists(QStringLiteral("frmSplash")));
    EXPECT_FALSE(FormExists(QStringLiteral("FRMSPLASH")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("mdiOverview2")));
    // Without regard to case two windows match, and the one loaded first wins; a case-sensitive
    // search passes over it to the second.
    EXPECT_EQ(findForm(QStringLiteral("mdioverview")), overview.get());
    EXPECT_EQ(findForm(QStringLiteral("MDIOVERVIEW"), Qt::CaseSensitive), second.get());

    overview.reset(); // a destroyed window is no longer loaded
    EXPECT_EQ(findForm(QStringLiteral("mdioverview")), second.get());
    second.reset();
    splash.reset();
    EXPECT_TRUE(loadedForms().isEmpty());
}

TEST(FormsRegistry, KeepsOneInstancePerNameAndActivatesTheLoadedMdiChild)
{
    QMdiArea area;
    area.show();
    int made = 0;
    auto make = [&]() -> QWidget* {
        ++made;
        auto* w = new Window(QString()); // named by the registry
        // The area wraps the widget in a QMdiSubWindow, which becomes its parent. Closing and
        // activating therefore go through that frame.
        area.addSubWindow(w);
        return w;
    };
    QWidget* spares = showForm(QStringLiteral("mdiSpareList"), make);
    QWidget* advice = showForm(QStringLiteral("mdiSpAdvice"), make);
    ASSERT_NE(spares, nullptr);
    EXPECT_EQ(spares->objectName(), QStringLiteral("mdiSpareList"));
    EXPECT_EQ(area.activeSubWindow()->widget(), advice);

    // The name in another case still means the loaded window: the factory is not called, so made
    // stays at 2, and the existing child comes to the front.
    EXPECT_EQ(showForm(QStringLiteral("MDISPARELIST"), make), spares);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(area.activeSubWindow()->widget(), spares);
    EXPECT_EQ(area.subWindowList().size(), 2);

    // Closed by its close box, the window is gone and the next request makes a new one.
    QPointer<QWidget> old(spares);
    // Closes the frame, as its close box would, and not the widget inside it. A frame made by
    // addSubWindow is deleted on close and takes the widget with it, but only once the deferred
    // deletions have run.
    spares->parentWidget()->close();
    runDeferredDeletes();
    EXPECT_TRUE(old.isNull());
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("mdiSpareList")));
    EXPECT_NE(formInstance(QStringLiteral("mdiSpareList"), make), nullptr);
    EXPECT_EQ(made, 3);
    // The two are mdiSpAdvice and the mdiSpareList made anew just above.
    EXPECT_EQ(UnloadForms(QStringLiteral("mdi")), 2);
    runDeferredDeletes();
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST(FormsRegistry, ActivatingAWindowPutsTheFocusInItsControlThatHadItLastOrElseTheFirstOne)
{
    QMdiArea area;
    auto form = [&](const QString& name) {
        auto* w = new Window(name);
        auto* layout = new QVBoxLayout(w);
        // The hidden and the disabled box come first on purpose: the search for the first control
        // has to skip both and arrive at txtFirst.
        for (const char* field : {"txtHidden", "txtDisabled", "txtFirst", "txtSecond"}) {
            auto* box = new QLineEdit(w);
            box->setObjectName(QString::fromLatin1(field));
            layout->addWidget(box);
        }
        w->findChild<QLineEdit*>(QStringLiteral("txtHidden"))->hide();
        w->findChild<QLineEdit*>(QStringLiteral("txtDisabled"))->setEnabled(false);
        area.addSubWindow(w);
        return w;
    };
    auto box = [](QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); };
    Window* list = form(QStringLiteral("mdiSpareList"));
    Window* editor = form(QStringLiteral("mdiSparePart"));
    area.show();
    area.activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks mean nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));

    activateForm(list);
    EXPECT_EQ(QApplication::focusWidget(), box(list, "txtFirst"));
    // Moves the focus off the first box, so that coming back to the list can tell a remembered
    // control from the fallback to the first one.
    box(list, "txtSecond")->setFocus();
    activateForm(editor);
    EXPECT_EQ(QApplication::focusWidget(), box(editor, "txtFirst"));
    activateForm(list);
    EXPECT_EQ(QApplication::focusWidget(), box(list, "txtSecond"));
}

TEST(FormsRegistry, UnloadsByNameUnlessTheWindowRefuses)
{
    auto editor = std::make_unique<Window>(QStringLiteral("mdiSparePart"));
    registerForm(editor.get());
    editor->refuse = true;
    // False because the window refused, and it stays in the list. The last call of this test also
    // returns false, but there because no window of that name is loaded any more.
    EXPECT_FALSE(UnloadForm(QStringLiteral("MDISPAREPART")));
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("mdiSparePart")));
    editor->refuse = false;
    EXPECT_TRUE(UnloadForm(QStringLiteral("mdiSparePart")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("mdiSparePart")));
    EXPECT_FALSE(UnloadForm(QStringLiteral("mdiSparePart")));
    EXPECT_NE(editor.get(), nullptr); // not ours to delete: its owner does
}

TEST(FormsRegistry, UnloadsEveryWindowWithThePrefixButTheExceptions)
{
    QMdiArea area;
    auto main = std::make_unique<Window>(QStringLiteral("mdiMainForm"));
    registerForm(main.get());
    QStringList made;
    for (const char* name :
         {"mdiOverview", "mdiEquipment", "mdiSpareList", "frmPopUpMenu", "mdiSpAdvice", "MDIlower"}) {
        // The factory hands over a window that is already named and in the area; formInstance
        // enters it in the list without a call to registerForm.
        Window* w = formInstance<Window>(QString::fromLatin1(name), [&] {
            auto* w = new Window(QString::fromLatin1(name));
            area.addSubWindow(w);
            return w;
        });
        ASSERT_NE(w, nullptr);
    }
    // The cast holds because each window registered in this test is a Window.
    auto* refusing = static_cast<Window*>(findForm(QStringLiteral("mdiSpAdvice")));
    refusing->refuse = true;

    // Adjacent windows of the list all go; the refusing one stays; the prefix is compared as it stands.
    EXPECT_EQ(UnloadForms(QStringLiteral("mdi"), {QStringLiteral("mdiMainForm"), QStringLiteral("mdiOverview")}), 2);
    // Of the seven loaded, two are excepted, mdiSpAdvice refuses, and frmPopUpMenu and MDIlower
    // lack the prefix in that case. That leaves mdiEquipment and mdiSpareList, hence the count of
    // 2: a refusal is not counted.
    EXPECT_EQ(loadedNames(), QStringList({"mdiMainForm", "mdiOverview", "frmPopUpMenu", "mdiSpAdvice", "MDIlower"}));

    refusing->refuse = false;
    // With no prefix to match, all five that are left go, whatever their names.
    EXPECT_EQ(UnloadForms(QString()), 5);
    runDeferredDeletes();
    EXPECT_TRUE(loadedForms().isEmpty());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// A window of the registry that shows on its own belongs to the main window, which the window system
// keeps it in front of, and first shows over the main window's middle; a window the program placed
// keeps its place, and so does one that shows again. A window that shows inside the main window's
// area and a window without a main window are left alone.
TEST(FormsRegistry, AWindowOfItsOwnShowsInFrontOfTheMainWindowOverItsMiddle)
{
    QWidget main;
    main.setGeometry(150, 100, 600, 450);
    main.show();
    QMdiArea* area = new QMdiArea(&main);
    setMainWindow(&main);
    const auto make = [](QSize size) {
        // The size is captured by value because the factory is called after make has returned.
        return [size]() -> QWidget* {
            auto* w = new Window(QString());
            new QLineEdit(w);
            w->resize(size);
            return w;
        };
    };

    QWidget* list = formInstance(QStringLiteral("frmExportSpirs"), make(QSize(200, 120)));
    list->show();
    // The native window, and with it the transient parent, can only be asked for once the widget
    // has been shown.
    ASSERT_TRUE(list->windowHandle());
    EXPECT_EQ(list->windowHandle()->transientParent(), main.windowHandle());
    // Only a dialog is kept in front of its transient parent by the X11 window system.
    EXPECT_EQ(list->windowType(), Qt::Dialog);
    EXPECT_TRUE(list->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(list->isModal());
    // Two pixels are allowed for the rounding of halved sizes.
    EXPECT_LE((list->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
    // Moved after its first show, the window must not be centred again when it is hidden and
    // shown.
    list->move(10, 20);
    list->hide();
    list->show();
    EXPECT_EQ(list->pos(), QPoint(10, 20));

    QWidget* placed = formInstance(QStringLiteral("frmPlaced"), make(QSize(100, 80)));
    // Placed before its first show, so the centring has to give way, though the main window still
    // becomes its transient parent.
    placed->move(30, 40);
    placed->show();
    EXPECT_EQ(placed->pos(), QPoint(30, 40));
    EXPECT_EQ(placed->windowHandle()->transientParent(), main.windowHandle());

    // The widget has no parent yet when formInstance returns it. Whether it is a window of its own
    // can only be told when it shows, by then inside the area.
    QWidget* child = formInstance(QStringLiteral("mdiChild"), [&]() -> QWidget* { return new Window(QString()); });
    QMdiSubWindow* frame = area->addSubWindow(child);
    frame->move(5, 6);
    frame->show();
    EXPECT_EQ(frame->pos(), QPoint(5, 6));
    EXPECT_FALSE(child->isWindow());
    EXPECT_EQ(frame->windowType(), Qt::SubWindow);

    // The windows made from here on have no main window to belong to.
    setMainWindow(nullptr);
    QWidget* alone = formInstance(QStringLiteral("frmAlone"), make(QSize(100, 80)));
    alone->move(50, 60);
    alone->show();
    EXPECT_EQ(alone->pos(), QPoint(50, 60));
    EXPECT_EQ(alone->windowHandle()->transientParent(), nullptr);

    // The four made through formInstance; the main window was never registered and is not counted.
    EXPECT_EQ(UnloadForms(QString()), 4);
    runDeferredDeletes();
}

#include "FormsRegistryTest.moc"
