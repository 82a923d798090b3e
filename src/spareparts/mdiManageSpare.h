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

    // The list's hidden columns (from 0).
    static constexpr int SupplierSpirColumn = 6;
    static constexpr int SparePartColumn = 7;
    static constexpr int SupplierColumn = 8;

protected:
    bool report(const char* procedure, const std::function<void()>& step) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setRowCommandsEnabled(bool enabled);
};

} // namespace quorvel
