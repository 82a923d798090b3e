#pragma once

#include <QGroupBox>

class QLabel;

namespace quorvel::ui {
class ComboBox;
class FlexGrid;
class MaskEdBox;
class TextBox;
} // namespace quorvel::ui

namespace quorvel {

// The advice screen's advisor frame: the advisor's and the supplier's quantities, minimum, emergency
// and order quantity, article number and indicators of the part shown. The stocking-advice panel lies
// over it while open. The screen wires its boxes.
class AdviceAdvisorFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit AdviceAdvisorFrame(QWidget* parent);

    QGroupBox* Frame4 = nullptr;
    ui::TextBox* txtAdvCommis = nullptr;
    ui::TextBox* txtAdvInit = nullptr;
    ui::TextBox* txtAdvNormOper = nullptr;
    ui::TextBox* txtSuppCommis = nullptr;
    ui::TextBox* txtSuppInit = nullptr;
    ui::TextBox* txtSuppNormOper = nullptr;
    ui::TextBox* txtMinimalStock = nullptr;
    ui::TextBox* txtEmergencyStock = nullptr;
    ui::TextBox* txtOrderqty = nullptr;
    ui::MaskEdBox* mskArtNo = nullptr;
    ui::ComboBox* cmbPartIndicator = nullptr;
    ui::ComboBox* cmbTypeIndicator = nullptr;
    QLabel* lblTotalsparesAdv = nullptr;
    ui::FlexGrid* grdSparePartAdv = nullptr;
};

} // namespace quorvel
