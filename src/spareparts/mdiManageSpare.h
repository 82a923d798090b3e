#pragma once

#include "spareparts/SpareListWindow.h"

namespace quorvel {

// "Manage spare parts": every supplier record of the matching parts, catalogue records and SPIR copies
// alike, with the purchase order of the record's SPIR; its Edit keeps the prices read-only.
class mdiManageSpare : public SpareListWindow {
    Q_OBJECT
public:
    explicit mdiManageSpare(QWidget* parent = nullptr);

    QLabel* lblArtNumb = nullptr;
    ui::TextBox* txtArtNumb = nullptr;
    QPushButton* cmdView = nullptr;

    void Requery(bool showmsg) override;
    void InitListView() override;
    void Form_Load() override;
    void SpareListView_Click() override;
    void SpareListView_DblClick() override;
    void cmdEdit_Click() override;
    void cmdCopy_Click() override;
    void cmdDelete_Click() override;
    void cmdOK_Click() override;
    void cmdView_Click() {}

    // Kept for callers; no command of the window reads them.
    int ConsumptionRate = 0;
    int PenaltyCost = 0;
    int PurchaseCost = 0;
    int LeadTime = 0;
    // Write-only: the ids come in as text and are kept as an Integer and a Long variable take a text
    // (13 for a text that is no number, 6 beyond the range); the two texts are kept as they are.
    void setSpirID(const QString& value);
    void setSparePartID(const QString& value);
    void setSpirDescrip(const QString& value) { m_spirDescrip = value; }
    void setSupID(const QString& value) { m_supId = value; }

    // The list's hidden columns (from 0).
    static constexpr int SupplierSpirColumn = ManageColumns.supplierSpir;
    static constexpr int SparePartColumn = ManageColumns.part;
    static constexpr int SupplierColumn = ManageColumns.supplier;

protected:
    bool report(const char* procedure, const std::function<void()>& step) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setRowCommandsEnabled(bool enabled);

    qint16 m_spirId = 0;
    qint32 m_sparePartId = 0;
    QString m_spirDescrip;
    QString m_supId;
};

} // namespace quorvel
