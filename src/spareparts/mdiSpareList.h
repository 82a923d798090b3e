#pragma once

#include "spareparts/SpareListWindow.h"

namespace quorvel {

// "Spare parts": searches the catalogue's supplier records and adds the chosen part to the equipment
// the list was opened for (the frame of the part's drawing, position and addresses).
class mdiSpareList : public SpareListWindow {
    Q_OBJECT
public:
    explicit mdiSpareList(QWidget* parent = nullptr);

    // True makes a row click enable "Add to equip" whatever the overview's selection.
    bool blnOpenViaEquipment = false;

    QLabel* lblArticleNumber = nullptr;
    ui::TextBox* txtArticleNumber = nullptr;
    QGroupBox* fraOtherInfo = nullptr;
    ui::TextBox* txtSPPartPerUnit = nullptr;
    ui::TextBox* txtSPDrawNo = nullptr;
    ui::TextBox* txtSPPosNo = nullptr;
    QGroupBox* fraURL = nullptr;
    ui::TextBox* txtURLTechManual = nullptr;
    ui::TextBox* txtURLManufDraw = nullptr;
    ui::TextBox* txtURLTechSpec = nullptr;
    QPushButton* cmdAddToEquip = nullptr;
    QPushButton* cmdCancelOther = nullptr;

    void Requery(bool showmsg) override;
    void InitListView() override;
    void Form_Load() override;
    void SpareListView_Click() override;
    void SpareListView_DblClick() override;
    void cmdEdit_Click() override;
    void cmdCopy_Click() override;
    void cmdDelete_Click() override;
    void cmdOK_Click() override;
    bool CheckFields();
    void cmdAddToEquip_Click();
    void cmdCancelOther_Click();

    // The list's hidden columns (from 0).
    static constexpr int SupplierSpirColumn = SpareListColumns.supplierSpir;
    static constexpr int SparePartColumn = SpareListColumns.part;
    static constexpr int SupplierColumn = SpareListColumns.supplier;

protected:
    bool report(const char* procedure, const std::function<void()>& step) override;

private:
    void buildEntryFrame();
    // Shows or hides the entry frame with the window's size and button roles of that mode.
    void showEntry(bool entry);
    AddToEquipmentInput entryInput() const;
    void showAddedLine(qint32 equipmentId, qint32 sparePartId);

    QWidget* m_listPage = nullptr;
    // The row chosen for the add, kept while the frame is open (a refresh of the list may take it).
    qint32 m_entryPartId = 0;
    qint32 m_entrySupplId = 0;
};

} // namespace quorvel
