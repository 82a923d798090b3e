#pragma once

#include <QStringList>
#include <QWidget>
#include <utility>

class QGroupBox;
class QPushButton;

namespace quorvel::ui {
class ComboBox;
class FlexGrid;
class GridEditor;
class TextBox;
} // namespace quorvel::ui

namespace quorvel {

// The equipment coding window: every equipment of the SPIR selected in the overview, in tree order,
// with its object type, plant unit code, classification and penalty cost per day edited in place.
// OK writes every row back.
class frmCodeEquip : public QWidget {
    Q_OBJECT
public:
    explicit frmCodeEquip(QWidget* parent = nullptr);

    void Form_Load();
    void MSFGEquip_Click();
    void MSFGEquip_Scroll();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdObjectTable_Click();

    QGroupBox* fraEquipCoding;
    ui::FlexGrid* MSFGEquip;
    ui::TextBox* txtCodeEquip;
    ui::ComboBox* cmbCodeEquip;
    ui::ComboBox* cmbObjComb;
    QPushButton* cmdObjectTable;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    int intEditRow = 0;
    int intEditCol = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Resize();
    void SaveEquipmentRow(int row);
    void openList(ui::ComboBox* list, const QStringList& entries);
    void cmbCodeEquip_LostFocus();
    void cmbObjComb_LostFocus();
    void cmdObjectTable_LostFocus();
    bool txtCodeEquip_MayLeave();

    ui::GridEditor* m_textEditor;
    QList<std::pair<QString, QString>> m_objectTypes;
    QStringList m_classifications;
};

} // namespace quorvel
