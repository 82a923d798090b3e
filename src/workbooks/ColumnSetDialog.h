#pragma once

#include <QDialog>
#include <QList>

#include <initializer_list>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace quorvel {

namespace ui {
class TextBox;
}

// "Detail for set": edits one column set of the spare-part information workbook, its name and a box
// per optional column (a box "chk" + column holds that flag). Set nID (a SET_ID, or -1 for a new set)
// and exec(); OK stores and closes. The supplier's and the advisor's variants differ in their boxes.
class ColumnSetDialog : public QDialog {
    Q_OBJECT
public:
    qint32 nID = -1;

    QGroupBox* fraName = nullptr;
    ui::TextBox* txtName = nullptr;
    QGroupBox* fraFields = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdDeselectAll = nullptr;

    void Form_Load();
    void txtName_LostFocus();
    void cmdSelectAll_Click();
    void cmdDeselectAll_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    // A box: where its pointer goes, its name and caption, red ("Do not change") or green, its column
    // (0 left, 1 right) and whether a gap follows it.
    struct Box {
        QCheckBox** box;
        const char* name;
        const char* caption;
        bool red;
        int column;
        bool groupEnd;
    };
    ColumnSetDialog(const char* objectName, QWidget* parent);
    // Makes the boxes in the dialog's order and lays the dialog out; call once from the constructor.
    void build(std::initializer_list<Box> boxes);

    void showEvent(QShowEvent* event) override;

private:
    void buildNameFrame();
    QCheckBox* box(const char* name) const;

    QList<QCheckBox*> m_boxes;
    bool m_loaded = false;
};

} // namespace quorvel
