// Typing as people do, with real keys on the focused control: over a selection, in the middle of a word in
// front of the same character, Backspace and Delete there, pastes, MaxLength and a KeyPress that changes
// the character. Every control a user types into holds exactly what was typed, with the caret after it.
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEditor.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "support/Keyboard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace quorvel::ui;

namespace {

void upperCase(int& ascii)
{
    ascii = QChar(ascii).toUpper().unicode();
}

// Keys for the focused control. Plain characters are typed one by one; a key in braces is pressed:
// {^A} Ctrl+A, {^Z} Ctrl+Z, {^1} Ctrl+1, {Alt z} Alt+Z, {AltGr @} and {CtrlAlt @} the character of a German keyboard's
// AltGr (as X11 and as other systems send it), {Home}, {End}, {Left}, {Right}, {Backspace}, {Delete}, with "S-" for
// Shift and "*n" for n presses, {Paste text} puts text on the clipboard and presses Ctrl+V, and {Middle text} selects
// text elsewhere (X11's selection) and clicks the middle button at the right end of the control's text.
void press(const QString& keys)
{
    static const QRegularExpression token(QStringLiteral("\\{([^}]*)\\}|(.)"));
    auto it = token.globalMatch(keys);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (m.capturedLength(2)) {
            QTest::keyClick(focus, m.captured(2).at(0).toLatin1());
            continue;
        }
        QString name = m.captured(1);
        if (name.startsWith(QStringLiteral("Paste "))) {
            QApplication::clipboard()->setText(name.mid(6));
            quorvel::test::PressCtrl(focus, 'V');
            continue;
        }
        if (name.startsWith(QStringLiteral("Middle "))) {
            QApplication::clipboard()->setText(name.mid(7), QClipboard::Selection);
            QWidget* window = focus->window();
            // Where the text is shown: the view of a box that scrolls, beside its scroll bar.
            const auto* area = qobject_cast<QAbstractScrollArea*>(focus);
            const QWidget* shown = area ? area->viewport() : focus;
            const QPoint end(shown->width() - 4, shown->height() / 2);
            QTest::mouseClick(window->windowHandle(), Qt::MiddleButton, {}, shown->mapTo(window, end));
            continue;
        }
        if (name.startsWith(u'^') && name.size() == 2) {
            quorvel::test::PressCtrl(focus, name.at(1).toLatin1());
            continue;
        }
        if (name.startsWith(QStringLiteral("Alt "))) {
            quorvel::test::PressAlt(focus, name.at(4).toLatin1());
            continue;
        }
        if (name.startsWith(QStringLiteral("AltGr ")) || name.startsWith(QStringLiteral("CtrlAlt "))) {
            quorvel::test::TypeAltGr(focus, name.back(),
                                     name.startsWith(u'C') ? quorvel::test::AltGr::CtrlAlt
                                                           : quorvel::test::AltGr::GroupSwitch);
            continue;
        }
        Qt::KeyboardModifiers modifiers;
        if (name.startsWith(QStringLiteral("S-"))) {
            modifiers = Qt::ShiftModifier;
            name = name.mid(2);
        }
        int times = 1;
        if (const qsizetype star = name.indexOf(u'*'); star > 0) {
            times = name.mid(star + 1).toInt();
            name.truncate(star);
        }
        static const QHash<QString, Qt::Key> named{
            {QStringLiteral("Home"), Qt::Key_Home},           {QStringLiteral("End"), Qt::Key_End},
            {QStringLiteral("Left"), Qt::Key_Left},           {QStringLiteral("Right"), Qt::Key_Right},
            {QStringLiteral("Backspace"), Qt::Key_Backspace}, {QStringLiteral("Delete"), Qt::Key_Delete},
        };
        const Qt::Key key = named.value(name, Qt::Key_unknown);
        ASSERT_NE(key, Qt::Key_unknown) << name.toStdString();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(focus, key, modifiers);
    }
}

// A control in a window of its own with a button beside it, given the text as its value.
class Subject {
public:
    virtual ~Subject() = default;
    // Shows the window and clicks into the control.
    virtual void open(const QString& text, int maxLength, bool upperCasing) = 0;
    // The text with "|" where the caret stands.
    virtual QString shown() const = 0;
    // What the control gives back once the user leaves it for the button.
    virtual QString left() = 0;

    QList<int> heard; // the character codes KeyPress heard, before any handler changed them

protected:
    void showWindow()
    {
        button->setGeometry(10, 160, 80, 24);
        window.resize(420, 200);
        window.show();
        // On a display without a window manager the window is given the focus once it is shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    static void clickInto(QWidget* control)
    {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        ASSERT_TRUE(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()));
    }
    void leave() { QTest::mouseClick(button, Qt::LeftButton); }
    static QString withCaret(const QString& text, int caret) { return QString(text).insert(caret, u'|'); }
    template <class Control>
    void listenTo(Control* control)
    {
        QObject::connect(control, &Control::KeyPress, [this](int& ascii) { heard << ascii; });
    }

    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("OK"), &window);
};

// A masked box gets its mask (none when empty); other controls have none.
template <class Control>
void setMaskOf(Control* control, const QString& mask)
{
    if constexpr (std::is_same_v<Control, MaskEdBox>)
        control->setMask(mask);
}

template <class Box>
class BoxSubject : public Subject {
public:
    explicit BoxSubject(const QString& mask = {}) { setMaskOf(box, mask); }
    void open(const QString& text, int maxLength, bool upperCasing) override
    {
        box->setGeometry(10, 10, 300, 24);
        box->setText(text);
        box->setMaxLength(maxLength);
        listenTo(box);
        if (upperCasing)
            QObject::connect(box, &Box::KeyPress, upperCase);
        showWindow();
        clickInto(box);
    }
    QString shown() const override { return withCaret(box->Text(), box->SelStart()); }
    QString left() override
    {
        leave();
        return box->Text();
    }

protected:
    Box* box = new Box(&window);
};

class ComboSubject : public Subject {
public:
    void open(const QString& text, int, bool upperCasing) override
    {
        combo->setGeometry(10, 10, 300, 24);
        combo->AddItem(QStringLiteral("Delta"));
        combo->setText(text);
        listenTo(combo);
        if (upperCasing)
            QObject::connect(combo, &ComboBox::KeyPress, upperCase);
        showWindow();
        clickInto(combo->lineEdit());
    }
    QString shown() const override { return withCaret(combo->Text(), combo->SelStart()); }
    QString left() override
    {
        leave();
        return combo->Text();
    }

private:
    ComboBox* combo = new ComboBox(&window, ComboBox::Dropdown);
};

// An editor over a grid's cell, opened by a click on the cell as the windows do.
template <class Editor>
class GridSubject : public Subject {
public:
    explicit GridSubject(const QString& mask = {}) { setMaskOf(editor, mask); }
    void open(const QString& text, int maxLength, bool upperCasing) override
    {
        grid->setGeometry(10, 10, 400, 140);
        grid->setCols(2);
        grid->setRows(2);
        grid->setColWidth(1, 3000);
        grid->setTextMatrix(1, 1, text);
        QObject::connect(grid, &FlexGrid::Click, [this, maxLength] { gridEditor.open(maxLength); });
        listenTo(editor);
        if (upperCasing)
            QObject::connect(editor, &Editor::KeyPress, upperCase);
        showWindow();
        const QPoint cell(twipsToPixels(grid->ColPos(1) + grid->ColWidth(1) / 2) - grid->viewport()->x(),
                          twipsToPixels(grid->RowPos(1) + grid->RowHeight(1) / 2) - grid->viewport()->y());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        ASSERT_TRUE(gridEditor.isOpen());
    }
    QString shown() const override { return withCaret(editor->Text(), editor->SelStart()); }
    QString left() override
    {
        leave();
        return grid->TextMatrix(1, 1);
    }

private:
    FlexGrid* grid = new FlexGrid(&window);
    Editor* editor = makeEditor();
    GridEditor gridEditor{grid, editor};
    Editor* makeEditor()
    {
        if constexpr (std::is_same_v<Editor, ComboBox>)
            return new ComboBox(&window, ComboBox::Dropdown);
        else
            return new Editor(&window);
    }
};

// Opens the control holding the text, presses the keys, and checks the text with the caret ("|") it shows
// and the text it gives back once left.
void expectTyped(Subject& subject, const char* text, int maxLength, bool upperCasing, const char* keys,
                 const char* expected)
{
    subject.open(QString::fromUtf8(text), maxLength, upperCasing);
    press(QString::fromUtf8(keys));
    EXPECT_EQ(subject.shown().toStdString(), expected);
    EXPECT_EQ(subject.left().toStdString(), QString::fromUtf8(expected).remove(u'|').toStdString());
}

struct Control {
    const char* name;
    std::function<std::unique_ptr<Subject>()> make;
    bool maxLength;     // has a MaxLength
    bool pasteKeyPress; // pasted characters pass KeyPress
};

} // namespace

TEST(Typing, EveryControlHoldsWhatWasTypedWithTheCaretAfterIt)
{
    const Control controls[] = {
        {"text box", [] { return std::make_unique<BoxSubject<TextBox>>(); }, true, true},
        {"masked box without a mask", [] { return std::make_unique<BoxSubject<MaskEdBox>>(); }, true, true},
        {"multi-line box", [] { return std::make_unique<BoxSubject<MultiLineTextBox>>(); }, true, true},
        {"editable combo", [] { return std::make_unique<ComboSubject>(); }, false, false},
        {"grid's text editor", [] { return std::make_unique<GridSubject<TextBox>>(); }, true, true},
        {"grid's masked editor", [] { return std::make_unique<GridSubject<MaskEdBox>>(); }, true, true},
        {"grid's combo editor", [] { return std::make_unique<GridSubject<ComboBox>>(); }, false, false},
    };
    enum Needs { Nothing, MaxLength4, UpperCasing, PastedUpperCasing };
    const struct {
        const char* what;
        const char* text;
        Needs needs;
        const char* keys;
        const char* expected;
    } cases[] = {
        {"all selected, digits", "15", Nothing, "{^A}52", "52|"},
        {"all selected, a short word", "Tom", Nothing, "{^A}mix", "mix|"},
        {"all selected, two words", "Delta Motors", Nothing, "{^A}sam", "sam|"},
        {"all selected, an address", "kx@delta", Nothing, "{^A}a@b", "a@b|"},
        {"in a word, in front of the same character", "Delta Motors", Nothing, "{Home}{Right*6}MX", "Delta MX|Motors"},
        {"a word selected with Shift", "Delta Motors", Nothing, "{End}{S-Left*6}sam", "Delta sam|"},
        {"Backspace in front of the same character", "abb", Nothing, "{End}{Left}{Backspace}x", "ax|b"},
        {"Delete in front of the same character", "abb", Nothing, "{Home}{Right}{Delete}x", "ax|b"},
        {"a paste over a selection, then typing", "15", Nothing, "{^A}{Paste 25}0", "250|"},
        {"a paste in front of the same character", "ab", Nothing, "{Home}{Paste a}x", "ax|ab"},
        {"MaxLength, typed over a selection", "ab", MaxLength4, "{^A}bab", "bab|"},
        {"MaxLength, a full box", "abcd", MaxLength4, "{End}x", "abcd|"},
        {"MaxLength, a paste over a selection", "abcd", MaxLength4, "{Home}{S-Right}{Paste wxyz}", "w|bcd"},
        {"MaxLength, a key refused, then undo", "ab", MaxLength4, "{End}cdx{^Z}", "ab|"},
        {"MaxLength, a paste refused, then undo", "ab", MaxLength4, "{End}cd{Paste xy}{^Z}", "ab|"},
        {"MaxLength, a paste cut short, then undo", "ab", MaxLength4, "{End}{Paste xyz}{^Z}", "ab|"},
        {"MaxLength, typing, a paste cut short, then undo", "a", MaxLength4, "{End}q{Paste xyz}{^Z}", "aq|"},
        {"KeyPress upper-casing, typed over a selection", "AB", UpperCasing, "{^A}bc", "BC|"},
        {"KeyPress upper-casing, in front of the same character", "AB", UpperCasing, "{Home}ab", "AB|AB"},
        {"KeyPress upper-casing, a paste", "AB", PastedUpperCasing, "{^A}{Paste cd}e", "CDE|"},
        {"KeyPress upper-casing, a paste, then undo", "AB", PastedUpperCasing, "{End}{Paste cd}{^Z}", "AB|"},
        {"Alt and letters no menu or control answers", "D-100", Nothing, "{End}{Alt z}{Alt q}{Alt y}", "D-100|"},
        {"AltGr's characters of a German keyboard", "kx", Nothing, "{End}{AltGr @}{AltGr €}{CtrlAlt {}{CtrlAlt @}",
         "kx@€{@|"},
        {"KeyPress upper-casing, Alt and a letter", "AB", UpperCasing, "{End}{Alt z}", "AB|"},
    };
    for (const Control& control : controls) {
        for (const auto& c : cases) {
            if ((c.needs == MaxLength4 && !control.maxLength) ||
                (c.needs == PastedUpperCasing && !control.pasteKeyPress))
                continue;
            SCOPED_TRACE(std::string(control.name) + ", " + c.what);
            expectTyped(*control.make(), c.text, c.needs == MaxLength4 ? 4 : 0,
                        c.needs == UpperCasing || c.needs == PastedUpperCasing, c.keys, c.expected);
        }
    }
}

// KeyPress hears the character of each key typed, AltGr's among them, and of a key held with Ctrl only the control
// character of a letter: Alt and Ctrl with a key are commands, not typing.
TEST(Typing, KeyPressHearsTheCharactersTypedAndNoneOfAnAltOrCtrlKey)
{
    const Control controls[] = {
        {"text box", [] { return std::make_unique<BoxSubject<TextBox>>(); }, true, true},
        {"multi-line box", [] { return std::make_unique<BoxSubject<MultiLineTextBox>>(); }, true, true},
        {"editable combo", [] { return std::make_unique<ComboSubject>(); }, false, false},
        {"grid's text editor", [] { return std::make_unique<GridSubject<TextBox>>(); }, true, true},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        const std::unique_ptr<Subject> subject = control.make();
        subject->open(QString(), 0, false);
        press(QString::fromUtf8("a{Alt z}{^A}{^1}{Alt 1}{AltGr @}{CtrlAlt €}"));
        EXPECT_EQ(subject->heard, (QList<int>{'a', 1, '@', 0x20ac}));
    }
}

// A mask takes the characters its positions allow, over the positions typed: a selection typed over or Deleted
// is blanked, and the caret goes on past the literals.
TEST(Typing, AMaskedBoxPutsWhatWasTypedWhereItWasTyped)
{
    const QString mask = QStringLiteral("###-AAA");
    const struct {
        const char* name;
        std::function<std::unique_ptr<Subject>()> make;
    } controls[] = {
        {"masked box", [&] { return std::make_unique<BoxSubject<MaskEdBox>>(mask); }},
        {"grid's masked editor", [&] { return std::make_unique<GridSubject<MaskEdBox>>(mask); }},
    };
    const struct {
        const char* what;
        const char* text;
        const char* keys;
        const char* expected;
    } cases[] = {
        {"all selected", "152abc", "{^A}52", "52| -   "},
        {"in front of the same character", "122abc", "{Home}{Right}29", "129-|abc"},
        {"Backspace in front of the same character", "122abc", "{Home}{Right*2}{Backspace}9", "19|2-abc"},
        {"Delete in front of the same character", "122abc", "{Home}{Right}{Delete}9", "19|2-abc"},
        {"a paste over a selection, then typing", "152abc", "{^A}{Paste 25}0", "250-|   "},
        {"KeyPress upper-casing, over a selection", "152abc", "{End}{S-Left*3}ab", "152-AB| "},
    };
    for (const auto& control : controls) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(control.name) + ", " + c.what);
            expectTyped(*control.make(), c.text, 0, true, c.keys, c.expected);
        }
    }
}

// A KeyPress handler that looks at the box, as a number box does to refuse a second separator, meets each pasted
// character as if it were typed: the text holds the characters passed before it and the caret stands after them,
// with nothing selected.
TEST(Typing, APastedCharacterMeetsTheBoxAsIfTypedSoFar)
{
    class Watched : public BoxSubject<TextBox> {
    public:
        Watched()
        {
            QObject::connect(box, &TextBox::KeyPress, [this](int& ascii) {
                if (ascii < 32)
                    return;
                seen << withCaret(box->Text(), box->SelStart()) + (box->SelLength() ? QStringLiteral(" selected") : "");
                if (ascii == u',' && box->Text().contains(u','))
                    ascii = 0;
            });
        }
        QStringList seen;
    };
    const struct {
        const char* text;
        const char* keys;
        QStringList seen;
        const char* expected;
    } cases[] = {
        {"", "{Paste 1,25}", {"|", "1|", "1,|", "1,2|"}, "1,25|"},
        {"7,5", "{^A}{Paste 1,25}", {"|", "1|", "1,|", "1,2|"}, "1,25|"},
        {"3,5", "{Home}{Right}{Paste ,2}", {"3|,5", "3|,5"}, "32|,5"},
        {"ab", "{End}{S-Left}{Paste xy}z", {"a|", "ax|", "axy|"}, "axyz|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.keys);
        Watched subject;
        expectTyped(subject, c.text, 0, false, c.keys, c.expected);
        EXPECT_EQ(subject.seen.join(u'/').toStdString(), c.seen.join(u'/').toStdString());
    }
}

// The multi-line box counts a line break as the two characters it stores, in a paste as when Enter is typed: what
// does not fit MaxLength is left out, and a Windows line break is one line break.
TEST(Typing, AMultiLineBoxCountsAPastedLineBreakAsTwoCharacters)
{
    const struct {
        const char* text;
        const char* pasted;
        const char* expected;
    } cases[] = {
        {"ab", "1\n2\n3", "ab1\r\n2"},
        {"ab", "1\r\n2", "ab1\r\n2"},
        {"abcde", "\nx", "abcde"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        BoxSubject<MultiLineTextBox> subject;
        subject.open(QString::fromLatin1(c.text), 6, false);
        press(QStringLiteral("{End}{Paste %1}").arg(QString::fromLatin1(c.pasted)));
        EXPECT_EQ(subject.left().toStdString(), c.expected);
    }
}

// A box of one line takes a paste up to its first line break, as the first line of what was copied (a cell of a
// spreadsheet comes with a line break): no line break gets into its text.
TEST(Typing, ABoxOfOneLineTakesThePastesFirstLine)
{
    const Control controls[] = {
        {"text box", [] { return std::make_unique<BoxSubject<TextBox>>(); }, true, true},
        {"grid's text editor", [] { return std::make_unique<GridSubject<TextBox>>(); }, true, true},
    };
    const struct {
        const char* text;
        const char* keys;
        const char* expected;
    } cases[] = {
        {"15", "{^A}{Paste 030\n1234}", "030|"},
        {"ab", "{Home}{Right}{Paste S9\r\n}x", "aS9x|b"},
    };
    for (const Control& control : controls) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(control.name) + ", " + c.keys);
            expectTyped(*control.make(), c.text, 0, false, c.keys, c.expected);
        }
    }
}

// A click of the middle button pastes the text selected elsewhere (X11's selection): what MaxLength leaves of it is
// one step for Ctrl+Z, as with the other pastes, and the typing before it keeps its own. Only a display of X11 has
// that selection: the test runs on one in test_platform_ui_x11.
TEST(Typing, AMiddleClickPasteCutShortIsOneStepForCtrlZ)
{
    if (!QApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "the platform has no selection to paste";
    const Control controls[] = {
        {"text box", [] { return std::make_unique<BoxSubject<TextBox>>(); }, true, true},
        {"masked box without a mask", [] { return std::make_unique<BoxSubject<MaskEdBox>>(); }, true, true},
        {"multi-line box", [] { return std::make_unique<BoxSubject<MultiLineTextBox>>(); }, true, true},
        {"grid's text editor", [] { return std::make_unique<GridSubject<TextBox>>(); }, true, true},
    };
    const struct {
        const char* keys;
        const char* expected;
    } cases[] = {
        {"{End}q{Middle xyz}", "aqxy|"},
        {"{End}q{Middle xyz}{^Z}", "aq|"},
        {"{End}q{Middle xyz}{^Z}{^Z}", "a|"},
        {"{End}{Middle xy}{^Z}", "a|"},
    };
    for (const Control& control : controls) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(control.name) + ", " + c.keys);
            expectTyped(*control.make(), "a", 4, false, c.keys, c.expected);
        }
    }
}
