#pragma once

#include "app/OverviewWindow.h"
#include "overview/OverviewPanel.h"
#include "overview/OverviewTree.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel::db {
class Database;
}

namespace quorvel::ui {
class ComboBox;
class ImageList;
class TreeNode;
class TreeView;
} // namespace quorvel::ui

namespace quorvel {

class OverviewEquipmentPanel;
class OverviewProjectFrame;
class OverviewSparePartPanel;
class OverviewSpirPanel;

// The SPIR overview: the tree of SPIRs, equipment and spare-part lines on the left, the detail panel
// of the selected node on the right, the command buttons below.
class mdiOverview : public QWidget, public OverviewWindow, private OverviewPanelHost {
    Q_OBJECT
    Q_PROPERTY(bool bDirty MEMBER bDirty)
public:
    explicit mdiOverview(QWidget* parent = nullptr);
    ~mdiOverview() override;

    bool bDirty = false;
    QStringList colSerialNumbers;
    bool bVraagConfirm = false;
    QStringList colProgressControlIndicators;

    // OverviewWindow
    void InitSpirTreeView(bool unused = false) override;
    void buildOneSpir(int& spirId, const QString& keyToSelect) override;
    void RefreshTree(bool rebuild) override;
    void UpdateSpirIcons(int spirId) override;
    void updateSparePartIcons() override;
    void setCancelPrintDateEnabled(bool enabled) override;
    void SpirTreeView_Click() override;
    void Requery() override;
    void refillComboBoxes() override;
    void showSavedContact(qint32 companyId, const QString& focalPoint) override;
    void checkBulkItem() override;
    void UpdateTreeKey(const QString& key) override { strTreeKey = key; }
    ui::TreeView* SpirTreeView() const override { return m_treeView; }
    // The selection, for the panels too.
    OverviewKey selectedKey() const override { return OverviewWindow::selectedKey(); }

    void buildEquip(const QString& spirId, const QString& parentKey) override { m_tree->buildEquip(spirId, parentKey); }
    void buildSpareParts(const QString& spirId, const QString& parentKey) override
    {
        m_tree->buildSpareParts(spirId, parentKey);
    }
    void initcombos();

    // Detail panel: shows the selected node, checks and saves the panel; ok becomes False when the
    // panel was not saved (a field check or the database refused it).
    void ShowOverviewDetails() override;
    void Saveserials(QString& serial, QString& tag, qint32& serialid) override;
    ClientTexts clientTexts() const override;
    void SaveOverviewDetails(const QString& key, bool& ok) override;
    bool CheckOverviewFields(const QString& key) override;
    void makeDirty() { bDirty = true; }

    void SpirTreeView_Expand(const ui::TreeNode& node);
    void SpirTreeView_KeyDown(int keyCode, int shift);
    void SpirTreeView_KeyUp(int keyCode, int shift);
    void SpirTreeView_MouseDown(int button, int shift, float x, float y);

    // The node key (and everything below it) was deleted: when the panel shows its record, or one
    // below it, the panel's unsaved changes are forgotten.
    void forgetEditsOfDeleted(const QString& key);

    // The key of the node whose details are shown.
    QString shownKey() const { return strShownKey; }

    // Controls. The detail panel is a frame per node kind below the project frame.
    ui::ImageList* ImageList1 = nullptr;
    OverviewProjectFrame* fraProject = nullptr;
    OverviewSpirPanel* fraSpir = nullptr;
    OverviewEquipmentPanel* fraEquipment = nullptr;
    OverviewSparePartPanel* fraSpPart = nullptr;
    // The command buttons below the detail panel (OverviewCommands.cpp).
    QPushButton* cmdAddEquipment = nullptr;
    QPushButton* cmdAddSparepart = nullptr;
    QPushButton* cmdAdvice = nullptr;
    QPushButton* cmdEditSparePart = nullptr;
    QPushButton* cmdMatch = nullptr;
    QPushButton* cmdCancelPrintDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdCodeSpPart = nullptr;
    QPushButton* cmdCreatePartsDesc = nullptr;
    QPushButton* cmdEquipDetails = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Command button handlers (OverviewCommands.cpp).
    void cmdAddEquipment_Click();
    void cmdAddSparepart_Click();
    void cmdAdvice_Click();
    void cmdCancel_Click();
    void cmdCancelPrintDate_Click();
    void cmdCodeSpPart_Click();
    void cmdCreatePartsDesc_Click();
    void cmdDrawNo_Click();
    void cmdEquipDetails_Click();
    void cmdEditSparePart_Click();
    void CmdEquipManuf_Click();
    void cmdEquipManufInfo_Click();
    void cmdFind_Click();
    void CmdGo_Click(int index);
    void cmdInsertLine_Click();
    void cmdMatch_Click() {}
    void cmdObjectType_Click();
    void cmdOK_Click();
    void CmdOrigManuf_Click();
    void cmdSpirHistory_Click();
    void cmdSuppInfo_Click();
    // "Do you want to save changes?" before a command leaves the shown panel: Yes saves the panel
    // when its check passes, No drops the changes. False when the user cancels the command.
    bool SaveChangesQuestion();
    // Saves the shown panel under the key; false when its check or the database refused it.
    bool SavePanel(const QString& key);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // OverviewPanelHost
    void setDirty(bool dirty) override { bDirty = dirty; }
    bool adviceNoteShown() const override { return bMessageDisplayed; }
    void setAdviceNoteShown(bool shown) override { bMessageDisplayed = shown; }
    QString panelKey() const override { return m_panelKey; }
    void showSubEquipment(const QString& equipKey, qint32 subEquipId) override;

    void Form_Load();
    // The tree beside the scrolling panel area, the command buttons below both.
    void layOutWindow();
    void widenForPanels();
    // False when the window stays open: unsaved changes the user wants kept could not be saved.
    bool Form_QueryUnload();
    // The save question before the shown node is left; the mouse form saves under strTreeKey and
    // asks only when blnVragenBevestiging is set, the keyboard form always asks. False when the
    // changes were to be kept and could not be saved: the shown node stays selected.
    bool leaveShownNode(bool keyboard);
    // The save question itself; false when the changes were to be kept and could not be saved (they
    // stay in the panel and bDirty stays set).
    bool settlePanelEdits(bool keyboard);
    // Selects the node whose record the panel shows, when it is in the tree.
    void selectPanelNode();
    // Settles the panel's unsaved changes before another window or command rebuilds the tree or fills
    // the panel. False when they stay in the panel (the save was refused, or was refused earlier in
    // the same command, which asks once); nothing is then shown over them.
    bool panelMayChange();
    // The changes in the panel stay there, without a question, until the running command ends.
    void keepPanelForCommand();
    // Builds the children of a node whose placeholder stands for them.
    void buildNodeOnce(const ui::TreeNode& node);

    // The session's database, which the window reads and writes.
    std::shared_ptr<db::Database> database() const;

    // Detail panel (OverviewDetails.cpp).
    void clearPanel();
    // Fills the panel from the database with the record of a node (none: the panel is emptied).
    void showPanelOf(const ui::TreeNode& node);
    bool checkShownPanel(const QString& key);
    void fillCompanyCombos();
    void showSpirPanel(qint32 spirId);
    void showEquipmentPanel(qint32 equipId);
    void showSparePartPanel(qint32 lineId);
    // Shows one of the three panels and hides the other two.
    void showOnly(QWidget* panel);
    qint32 spirIdOfKey(const QString& key) const;
    QPushButton* commandButton(const char* name) const;
    void setCommandButtons(std::initializer_list<const char*> shown, std::initializer_list<const char*> hidden);
    // Keeps or drops the unit grid's edits of the cycle with the panel's other changes.
    void keepUnitEdits();
    void dropUnitEdits();

    QString m_panelKey; // the node whose record the panel shows
    bool m_panelUnread = false; // its record could not be read: the panel shows nothing
    void setNodeMenuStates(const QString& key, bool rightClick);
    void createCommandButtons();
    void expandAllFrom(const ui::TreeNode& start);
    void collapseSpir(const ui::TreeNode& start);

    ui::TreeView* m_treeView = nullptr;
    std::unique_ptr<OverviewTree> m_tree;
    QString strTreeKey;
    QString strShownKey;
    bool m_loaded = false;
    // Set for the rest of a command once the user chose to keep changes the save refused.
    bool m_keepPanel = false;
    // An expand-all is walking the tree; a save of the panel was refused during it.
    bool m_walking = false;
    bool m_walkRefused = false;
};

} // namespace quorvel
