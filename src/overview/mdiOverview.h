#pragma once

#include "app/OverviewWindow.h"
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
class ImageList;
class TreeNode;
class TreeView;
} // namespace quorvel::ui

namespace quorvel {

// The SPIR overview: the tree of SPIRs, equipment and spare-part lines on the left, the detail panel
// of the selected node on the right, the command buttons below.
class mdiOverview : public QWidget, public OverviewWindow {
    Q_OBJECT
    Q_PROPERTY(bool bDirty MEMBER bDirty)
public:
    explicit mdiOverview(QWidget* parent = nullptr);
    ~mdiOverview() override;

    // The database and project the window shows; set before the window is first shown.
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

    void buildEquip(const QString& spirId, const QString& parentKey) override
    {
        m_tree->buildEquip(spirId, parentKey);
    }
    void buildSpareParts(const QString& spirId, const QString& parentKey) override
    {
        m_tree->buildSpareParts(spirId, parentKey);
    }
    void initcombos();
    void ShowOverviewDetails() override;
    void Saveserials(QString& serial, QString& tag, qint32& serialid) override;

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
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdCodeSpPart = nullptr;
    QPushButton* cmdCreatePartsDesc = nullptr;
    QPushButton* cmdEquipDetails = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_QueryUnload();
    // The save question before the shown node is left; the mouse form saves under strTreeKey and
    // asks only when blnVragenBevestiging is set, the keyboard form always asks.
    void leaveShownNode(bool keyboard);
    void setNodeMenuStates(const QString& key, bool rightClick);
    void expandAllFrom(const ui::TreeNode& start);
    void collapseSpir(const ui::TreeNode& start);

    ui::TreeView* m_treeView = nullptr;
    std::unique_ptr<OverviewTree> m_tree;
    std::shared_ptr<db::Database> m_db;
    QString m_projectCode;
    QString strTreeKey;
    QString strShownKey;
    bool m_loaded = false;
};

} // namespace quorvel
