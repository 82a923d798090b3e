#pragma once

#include "tables/AbbrevListStore.h"
#include "tables/Tables.h"

#include <QWidget>

class QGroupBox;
class QPushButton;

namespace quorvel {

namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// The manufacturer list and the object types: kept up to date in the modes "Main" and "ObjMain", or
// picked from for a field of another window in the other seven modes.
class frmAbbrevSupplName : public QWidget {
    Q_OBJECT
public:
    explicit frmAbbrevSupplName(QWidget* parent = nullptr);

    // Before the window loads: the mode of the key (an unknown key keeps the mode) and what a pick
    // hands back to.
    void InitScreen(const QString& key, const AbbreviationPick& pick = {});
    void SelectForm(bool edit);
    void cmdEdit_Click();

    void Form_Load();
    void MSFlexGrid1_Click();
    void txtAbbrevSuppl_KeyDown(int& keyCode, int shift);
    void txtAbbrevSuppl_LostFocus();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdClose_Click();

    bool isPickMode() const { return intMode != 5 && intMode != 6; }
    AbbrevList list() const { return intMode <= 5 ? AbbrevList::Manufacturers : AbbrevList::ObjectTypes; }

    qint16 intMode = 5;
    qint16 intCurRow = 0;
    qint16 intCurCol = 0;
    qint16 intEditMode = 0;
    bool blnChanged = false;

    QGroupBox* fraAbbrevSupplName;
    ui::FlexGrid* MSFlexGrid1;
    ui::TextBox* txtAbbrevSuppl;
    QPushButton* cmdSave;
    QPushButton* cmdClose;
    QPushButton* cmdEdit;
    QPushButton* cmdAdd;
    QPushButton* cmdDelete;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepGridBelowTitle();
    QList<QStringList> gridRows() const;
    void addRow(const QStringList& cells);
    void closeWindow();
    void saveHeight();

    AbbreviationPick m_pick;
    bool m_loaded = false;
    bool m_editorOn = false;
    QString m_oldCode;
};

} // namespace quorvel
