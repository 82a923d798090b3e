#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace quorvel {

// "Project information": the client data recorded for the SPIR selected in the overview's tree,
// read once when the window loads.
class mdiProjInfo : public QWidget {
    Q_OBJECT
public:
    explicit mdiProjInfo(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* lblDateExported = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblOldRevision = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblCurrency = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblCurrExchange = nullptr;
    QLabel* lblVSUSDOLLAR = nullptr;
    QLabel* lblPriceAdjust1 = nullptr;
    QLabel* lblPriceadjust2 = nullptr;
    QLabel* lblPriceAdjust3 = nullptr;
    QLabel* lblPurchaseOrderlabel = nullptr;
    QLabel* lblPurchaseorder = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblRemarks = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdClose_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    bool m_loaded = false;
};

} // namespace quorvel
