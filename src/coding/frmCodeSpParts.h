#pragma once

#include "coding/SparePartCodingStore.h"

#include <QSet>
#include <QWidget>

class QGroupBox;
class QPushButton;

namespace quorvel::ui {
class ComboBox;
class FlexGrid;
class GridEditor;
class MaskEdBox;
class TextBox;
} // namespace quorvel::ui

namespace quorvel {

// The spare-part coding window: the spare-part lines of the SPIR selected in the overview in one grid,
// where article numbers, material groups, type indicators, the user field and the manufacturers' codes
// and abbreviated names are edited in place. A row is written when the user enters another row and
// every row on OK.
class frmCodeSpParts : public QWidget {
    Q_OBJECT
public:
    explicit frmCodeSpParts(QWidget* parent = nullptr);

    // Fills the window for the SPIR of the overview's selected node, with the overview's article mask.
    // False when the SPIR has no spare-part lines (the user has been told; the window is not to open).
    bool Form_Load(const QString& articleMask);

    void MSFlexGrid1_Click();
    void MSFlexGrid1_Scroll();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdAddCodes_Click();
    void cmdRangeCodes_Click();
    void cmdAbbrevTable_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdInsertLine_Click();
    void cmdDeleteLine_Click();

    // Writes grid row `row` to the database; a failure is reported and rolls the row back.
    void SaveSparePartRow(int row);

    QGroupBox* fraSpPartCoding;
    ui::FlexGrid* MSFlexGrid1;
    ui::MaskEdBox* mskSpArticleNo;
    ui::TextBox* Text1;
    ui::ComboBox* Combo1;
    ui::ComboBox* cmbAbbComb;
    QPushButton* cmdAbbrevTable;
    QPushButton* cmdRangeCodes;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdAddCodes;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QPushButton* cmdInsertLine;
    QPushButton* cmdDeleteLine;

    int intEditRow = 0;
    int intEditCol = 0;
    // Every article number in use on a SPIR line, and those Add Codes handed out since the load.
    QSet<QString> dicArticleNo;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Resize();
    // The cell behaviour of a click; fromMouse tells a click on a header apart.
    void cellClick(bool fromMouse);
    // Enter in an editor: the value goes back and the same column opens in the next row.
    void nextRow();
    bool mskSpArticleNo_MayLeave();
    void Combo1_LostFocus();
    void cmbAbbComb_LostFocus();
    void cmdAbbrevTable_LostFocus();
    void openCombo1(const QStringList& items, const QStringList& codes, int codeCol);
    void openAbbreviations();
    void placeOverCell(QWidget* editor, int topOffset, int width, int height);
    void placeAbbrevButton(int left, int top);
    QStringList rowCells(int row) const;
    void swapRows(int a, int b);

    ui::GridEditor* m_textEditor;
    ui::GridEditor* m_articleEditor;
    CodingLists m_lists;
    QString m_mask;
};

} // namespace quorvel
