#pragma once

#include <QString>

namespace quorvel::ui {
class TreeNode;
class TreeView;
} // namespace quorvel::ui

namespace quorvel {

// The key of a node of the overview's tree: its kind (the first letter) and the record id (the rest).
// "S12" is SPIR 12, "E7" the equipment SPIREQUIPID 7, "A3" the spare-part line SPARESPIREQUIPID 3.
class OverviewKey {
public:
    enum Kind : char { None = 0, Spir = 'S', Equipment = 'E', SparePartLine = 'A' };

    OverviewKey() = default;
    OverviewKey(Kind kind, qint32 id) : m_kind(id > 0 ? kind : None), m_id(m_kind == None ? 0 : id) {}

    // The key of a node's key text. Anything else (empty text, the expand placeholder "dummy...", another
    // first letter, a rest that is no positive 32-bit whole number) gives the empty key.
    static OverviewKey parse(const QString& text);
    // "S12"; the empty key formats as "".
    QString format() const;

    Kind kind() const { return m_kind; }
    // The record id; 0 for the empty key.
    qint32 id() const { return m_id; }
    bool isSpir() const { return m_kind == Spir; }
    bool isEquipment() const { return m_kind == Equipment; }
    bool isSparePartLine() const { return m_kind == SparePartLine; }
    bool isEmpty() const { return m_kind == None; }
    explicit operator bool() const { return m_kind != None; }
    bool operator==(const OverviewKey&) const = default;

private:
    Kind m_kind = None;
    qint32 m_id = 0;
};

// The SPIR node at or above a node of the overview's tree; a null node when there is none.
ui::TreeNode SpirNodeOf(const ui::TreeNode& node);

// What other windows call on the SPIR overview. The overview window implements it; other subsystems
// reach the loaded overview through LoadedOverview() and never include the overview's folder.
// The members that rebuild the tree or fill the detail panel settle the panel's unsaved changes first,
// with the question the user gets on leaving the node; changes whose save is refused stay in the panel
// and keep their node selected. A caller that means to drop them clears the overview's bDirty first.
class OverviewWindow {
public:
    virtual ~OverviewWindow() = default;

    // Adds a node for every SPIR of the project not in the tree yet; selects and shows the first SPIR.
    virtual void InitSpirTreeView(bool unused = false) = 0;
    // Rebuilds one SPIR's subtree, recomputes its icon and selects keyToSelect (when not empty).
    // spirId 0 takes the SPIR of the selected node and writes its id back.
    virtual void buildOneSpir(int& spirId, const QString& keyToSelect) = 0;
    // True: rebuilds the whole tree and restores the selected path; False: reselects and redisplays.
    virtual void RefreshTree(bool rebuild) = 0;
    // Recomputes the icon of SPIR spirId, or of every SPIR of the project for 0.
    virtual void UpdateSpirIcons(int spirId) = 0;
    virtual void updateSparePartIcons() = 0;
    // Enables or disables the button that cancels the selected SPIR's order print dates.
    virtual void setCancelPrintDateEnabled(bool /*enabled*/) {}
    // Redisplays the selected node after its data changed.
    virtual void SpirTreeView_Click() = 0;
    // Re-reads the detail panel's combo lists.
    virtual void Requery() = 0;
    // Reloads the company lists and selects again the supplier and manufacturer selected before.
    virtual void refillComboBoxes() = 0;
    // The key under which the next save of the detail panel goes.
    virtual void UpdateTreeKey(const QString& key) = 0;
    // The tree. Read its selection through the members below.
    virtual ui::TreeView* SpirTreeView() const = 0;

    // The selection, the one way to ask for it: the selected node's key, and the key of the SPIR at or
    // above the selected node. With nothing selected both are the empty key; they never raise an error
    // or show a message, and a command on the selection does nothing with the empty key.
    OverviewKey selectedKey() const;
    OverviewKey selectedSpir() const;
    // The same as nodes, for their captions; null nodes with nothing selected.
    ui::TreeNode selectedNode() const;
    ui::TreeNode selectedSpirNode() const;
    // Fills the detail panel for the selected node from the database.
    virtual void ShowOverviewDetails() = 0;
    // Adds under the node parentKey the equipment nodes of SPIR spirId: main equipment under a SPIR key,
    // the sub-equipment of that equipment under an equipment key.
    virtual void buildEquip(const QString& spirId, const QString& parentKey) = 0;
    // Adds under an equipment node the nodes of its spare-part lines in SPIR spirId.
    virtual void buildSpareParts(const QString& spirId, const QString& parentKey) = 0;
    // Stores the serial and tag number of unit serialid, or adds a unit (with the units of its
    // sub-equipment) to the selected equipment when serialid is 0 or not stored; then redisplays.
    virtual void Saveserials(QString& serial, QString& tag, qint32& serialid) = 0;

    // The client data the panel shows for the selected SPIR, as the user may have edited it.
    struct ClientTexts {
        QString projectName;
        QString operatingCompany;
        QString plant;
        QString plantNo;
    };
    virtual ClientTexts clientTexts() const { return {}; }
    // A company's contact person was saved: the panel shows it when that company is the SPIR's
    // supplier.
    virtual void showSavedContact(qint32 companyId, const QString& focalPoint) = 0;
    // Ticks the bulk box of the equipment panel.
    virtual void checkBulkItem() = 0;

    // True once the note to reconsider the spare-part advice has been shown.
    bool bMessageDisplayed = false;
    // False while pending changes of the detail panel are to be kept without asking.
    bool blnVragenBevestiging = false;
    // The units dialog of a sub-equipment adds (True) or deletes (False) units.
    bool blnAddDelete = false;
};

// The loaded overview window, or nullptr.
OverviewWindow* LoadedOverview();
// The loaded overview window; raises run-time error 91 when it is not loaded.
OverviewWindow& TheOverview();

} // namespace quorvel
