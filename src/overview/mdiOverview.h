#pragma once

#include "app/Anchors.h"
#include "app/OverviewWindow.h"
#include "overview/OverviewPanels.h"
#include "overview/OverviewStore.h"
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

// The SPIR overview: the tree of SPIRs, equipment and spare-part lines on the left, the detail panel
// of the selected node on the right, the command buttons below.
class mdiOverview : public QWidget, public OverviewWindow, public OverviewPanelControls {
    Q_OBJECT
    Q_PROPERTY(bool bDirty MEMBER bDirty)
public:
    explicit mdiOverview(QWidget* parent = nullptr);
    ~mdiOverview() override;

    // The database and project the window shows instead of the session's; set before the window is
    // first shown.
    void setSource(std::shared_ptr<db::Database> database, const QString& projectCode);

    bool bDirty = false;
    QStringList colSerialNumbers;
    bool bVraagConfirm = false;
    QString cWaardeOud;
    QString cWaardeNieuw;
    bool blnInvoerOK = false;
    QStringList colProgressControlIndicators;
    bool blnGrdEqpSerNr = false;

    // OverviewWindow
    void InitSpirTreeView(bool unused = false) override;
    void buildOneSpir(int& spirId, const QString& keyToSelect) override;
    void RefreshTree(bool rebuild) override;
    void UpdateSpirIcons(int spirId) override;
    void updateSparePartIcons() override;
    void SpirTreeView_Click() override;
    void Requery() override;
    void refillComboBoxes() override;
    void UpdateTreeKey(const QString& key) override { strTreeKey = key; }
    ui::TreeView* SpirTreeView() const override { return m_treeView; }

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
    void SaveOverviewDetails(const QString& key, bool& ok);
    bool CheckOverviewFields(const QString& key);
    void makeDirty() { bDirty = true; }

    // Unit grid of the equipment panel.
    void grdEquipSerNumbers_Click();
    void grdEquipSerNumbers_DblClick();
    void grdEquipSerNumbers_MouseDown(int button);
    void txtEquipSerNumbers_GotFocus();
    void txtEquipSerNumbers_KeyPress(int& keyAscii);
    void txtEquipSerNumbers_LostFocus();
    void cmdAddSerial_Click();
    void cmdConfirmSerial_Click();
    void cmdCancelSerial_Click();
    void cmdDeleteSerial_Click();
    // The "+" and "--" unit buttons (OverviewUnits.cpp).
    void cmdUnitAdd_Click();
    void cmdUnitDelete_Click();
    void SaveEquipGrid();
    void DoNotSaveGrdEquipSerNr();
    // The unit number dialog for the grid's current row.
    void openUnitNumberDialog();
    // The unit buttons at rest: Add and Delete enabled, Confirm and Cancel hidden.
    void setUnitButtonsAtRest();

    void SpirTreeView_Expand(const ui::TreeNode& node);
    void SpirTreeView_KeyDown(int keyCode, int shift);
    void SpirTreeView_KeyUp(int keyCode, int shift);
    void SpirTreeView_MouseDown(int button, int shift, float x, float y);

    // The key of the node whose details are shown.
    QString shownKey() const { return strShownKey; }

    // Controls.
    ui::ImageList* ImageList1 = nullptr;
    QGroupBox* fraProject = nullptr;
    QGroupBox* fraSpir = nullptr;
    QGroupBox* fraEquipment = nullptr;
    QGroupBox* fraSpPart = nullptr;
    QGroupBox* fraEqAdvisor = nullptr;
    QGroupBox* fraSpAdvisor = nullptr;
    QGroupBox* fraSPIRAdvisor2 = nullptr;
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
    void cmdObjectType_Click() {}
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
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void anchorControls();
    // False when the window stays open: unsaved changes the user wants kept could not be saved.
    bool Form_QueryUnload();
    // The save question before the shown node is left; the mouse form saves under strTreeKey and
    // asks only when blnVragenBevestiging is set, the keyboard form always asks. False when the
    // changes were to be kept and could not be saved: the shown node stays selected.
    bool leaveShownNode(bool keyboard);

    // Detail panel (OverviewDetails.cpp, OverviewUnitGrid.cpp).
    void connectPanelEvents();
    void connectUnitGrid();
    void connectUnitButtons();
    // The database the panel reads and writes: the window's own source or the session's.
    std::shared_ptr<db::Database> database() const;
    void clearPanel();
    bool checkShownPanel(const QString& key);
    void fillCompanyCombos();
    void selectCompany(ui::ComboBox* combo, const QVariant& companyId);
    void showProjectFrame(const ui::TreeNode& spirNode);
    void showSpirPanel(qint32 spirId);
    void showEquipmentPanel(qint32 equipId);
    void showSparePartPanel(qint32 lineId);
    qint32 spirIdOfKey(const QString& key) const;
    QList<UnitGridRow> unitGridRows() const;
    QPushButton* commandButton(const char* name) const;
    void setCommandButtons(std::initializer_list<const char*> shown, std::initializer_list<const char*> hidden);
    bool unitRowPending() const;

    QString m_panelKey; // the node whose record the panel shows
    QString strSerAddKey;
    QList<UnitGridRow> arrSerSnapshot;
    int nSerEditRow = 0;
    int nSerEditCol = 0;
    // The node and the unit id of the row the editor was opened on.
    QString m_serEditKey;
    QString m_serEditId;
    // Hides the unit grid's editor without writing its text anywhere.
    void closeUnitEditor();
    void setNodeMenuStates(const QString& key, bool rightClick);
    void createCommandButtons();
    void expandAllFrom(const ui::TreeNode& start);
    void collapseSpir(const ui::TreeNode& start);

    ui::TreeView* m_treeView = nullptr;
    std::unique_ptr<OverviewTree> m_tree;
    std::shared_ptr<db::Database> m_db;
    QString m_projectCode;
    QString strTreeKey;
    QString strShownKey;
    bool m_loaded = false;
    // The tree grows with the window; the panels and the button row keep their size beside it.
    Anchors m_anchors;
};

} // namespace quorvel
