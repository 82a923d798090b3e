#pragma once

#include "app/Anchors.h"
#include "tables/ConfigTableStore.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel {

struct ConfigTableLayout;

namespace ui {
class ButtonRoles;
class FlexGrid;
class TextBox;
} // namespace ui

// The editor of one small code table; which one is set through the nine public values (TableDesc,
// TableName, FieldCount, CodeField, CodeLabel, DescField, DescLabel, ExtraField, ExtraLabel) before
// the window is shown.
class mdiConfigTable : public QWidget, public CodeTableConfig {
    Q_OBJECT
public:
    explicit mdiConfigTable(QWidget* parent = nullptr);

    // Sets the nine values from a configuration.
    void configure(const CodeTableConfig& config) { static_cast<CodeTableConfig&>(*this) = config; }

    void Form_Load();
    void InitConfigGrid();
    bool FillConfigGrid();
    bool ValidateConfigFields();

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void ConfigGrid_DblClick();
    void txtCode_KeyPress(int& keyAscii);
    void txtExtra_KeyPress(int& keyAscii);

    QLabel* lblCode;
    ui::TextBox* txtCode;
    QLabel* lblDescription;
    ui::TextBox* txtDescription;
    QLabel* lblExtra;
    ui::TextBox* txtExtra;
    QLabel* lblExRate;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QGroupBox* Frame1;
    ui::FlexGrid* ConfigGrid;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;

    // Which button Enter and Escape press.
    ui::ButtonRoles* roles() const { return m_roles; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum Mode { EditMode = 0, AddMode = 1, BrowseMode = 2 };

    const CodeTableConfig& config() const { return *this; }
    void applyLayout(const ConfigTableLayout& layout);
    QString selectedCode() const;
    // Back to browse after a save: fields emptied and disabled, the grid rebuilt (refilled or not).
    void browseAfterSave(bool keepTexts, bool refill);
    void setFieldsEnabled(bool code, bool description, bool extra);
    void clearFields();
    void closeLater();

    ui::ButtonRoles* m_roles;
    // What the table shows differently, chosen by its name when the window loads.
    const ConfigTableLayout* m_layout;
    int m_mode = BrowseMode;
    bool m_loaded = false;
    bool m_closing = false;
    Anchors m_anchors;
};

} // namespace quorvel
