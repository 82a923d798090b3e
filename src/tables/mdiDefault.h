#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace quorvel {

namespace ui {
class ComboBox;
class TextBox;
} // namespace ui

// The installation's default values: the operating company, its contact person, the currency and the
// unit of measure.
class mdiDefault : public QWidget {
    Q_OBJECT
public:
    explicit mdiDefault(QWidget* parent = nullptr);

    void Form_Load();
    // Loads the lists and the stored values again.
    void Requery();

    void cmbSupplier_Click();
    void cmbCurrency_Click();
    void cmbUnitMeasure_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    ui::ComboBox* cmbSupplier;
    ui::TextBox* txtFPName;
    ui::ComboBox* cmbCurrency;
    QLabel* lblCurrency;
    QLabel* lblUOM;
    ui::ComboBox* cmbUnitMeasure;
    QLabel* lblUnitOfMeasure;
    ui::ComboBox* cmbCurrencyDescr;
    ui::ComboBox* cmbUnitDescrip;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    bool changed() const { return m_changed; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadDefaultCombos();
    bool ValidateDefaultFields();

    bool m_changed = false;
    bool m_loaded = false;
};

} // namespace quorvel
