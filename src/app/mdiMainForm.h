#pragma once

#include "app/MainMenu.h"

#include <QHash>
#include <QList>
#include <QMainWindow>

class QAction;
class QMenu;
class QMdiArea;
class QPrinter;

namespace quorvel {

// The MDI main window: the program's start-up object and the frame of every child window.
// It builds the whole menu tree; the subsystems connect the handlers of their own items.
class mdiMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiMainForm(QWidget* parent = nullptr);
    ~mdiMainForm() override;

    // The one main window of the program, or nullptr while none exists.
    static mdiMainForm* instance();

    QMdiArea* mdiArea() const { return m_area; }

    // A menu item by its name ("mnuSPIR"); for a menu of the menu bar its menu action.
    // nullptr for an unknown name.
    QAction* menuItem(const QString& name) const;
    // The same for a name the caller relies on: an unknown name is a fault of the caller and throws
    // std::logic_error naming it.
    QAction* requireMenuItem(const QString& name) const;
    QMenu* menu(const QString& name) const;
    // Shows or hides, enables or disables the item of that name (which must exist, as for
    // requireMenuItem). The two states are independent: a hidden item keeps its enabled state for when
    // it is shown again. Change them through these members, as a hidden QAction reports itself disabled.
    void setMenuVisible(const QString& name, bool visible);
    void setMenuEnabled(const QString& name, bool enabled);
    bool isMenuVisible(const QString& name) const;
    bool isMenuEnabled(const QString& name) const;

    // Set by callers that close the program without the exit question.
    bool CloseForm = false;

    void MDIForm_Load();
    void InitStartUpForm();
    void SetCommonUser();
    void SetAdministrator();
    void MDIForm_QueryUnload(bool& cancel);

    void mnuOpenDataBase_Click();
    void mnuPrintSetup_Click();
    void mnuExit_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditDelete_Click();
    void mnuTileHorizontally_Click();
    void mnuTileVertically_Click();
    void mnuCascade_Click();
    void mnuArrangeIcons_Click();
    void mnuHelpGuide_Click();
    void mnuAbout_Click();
    void mnuToolsCompactdatabase_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void keepInMenuBar(QAction* menu, bool shown);
    void applyMenuState(StartUpState state);
    void restorePosition();
    void savePosition();
    void makeWorkFolders();
    void updateCaption();
    void fillWindowList();
    QWidget* focusedControl() const;

    QMdiArea* m_area = nullptr;
    QHash<QString, QAction*> m_items; // keys in lower case
    QHash<QString, QMenu*> m_menus;
    QList<QAction*> m_barMenus; // the menus of the menu bar, in their order
    QList<QAction*> m_windowList;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace quorvel
