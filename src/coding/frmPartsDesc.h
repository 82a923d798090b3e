#pragma once

#include "coding/Composing.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;

namespace quorvel::ui {
class FlexGrid;
class GridEditor;
class TextBox;
} // namespace quorvel::ui

namespace quorvel {

// The description window of the SPIR selected in the overview: one text of at most 100 characters per
// spare-part line (its SPIR-specific description) or per equipment (its bill-of-material title), shown
// under a ruler, composed by the buttons, edited in place, stored by OK and exported as a workbook.
class frmPartsDesc : public QWidget {
    Q_OBJECT
public:
    explicit frmPartsDesc(QWidget* parent = nullptr);

    // Fills the window; BoM title mode when the overview's button caption is "Create BoM Title". False
    // when the SPIR has no rows of the mode (the user has been told; the window is not to open).
    bool Form_Load(const QString& buttonCaption);

    void cmdDescription_Click();
    void cmdPartNumber_Click();
    void cmdManufPartNumber_Click();
    void cmdExtra_Click();
    void MSFlexGrid1_Click();
    void MSFlexGrid1_Scroll();
    void cmdClearAll_Click();
    void cmdSave_Click();
    void cmdExport_Click();
    void cmdCancel_Click();

    DescWindowMode mode = DescWindowMode::SparePartDescriptions;
    qint32 SpirId = 0;
    int intEditRow = 0;
    int intEditCol = 0;
    ComposingState composing;

    QPushButton* cmdDescription;
    QPushButton* cmdPartNumber;
    QPushButton* cmdManufPartNumber;
    QPushButton* cmdExtra;
    QCheckBox* chkAbbrev;
    QCheckBox* chkUpperCase;
    QPushButton* cmdExport;
    QPushButton* cmdClearAll;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QGroupBox* fraPartsDescription;
    ui::FlexGrid* MSFlexGrid1;
    QList<QFrame*> guideLines; // Picture1 to Picture9
    ui::TextBox* txtSpDesc;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Resize();
    // The width of the button column in twips: the design's, or the widest shown caption's.
    int buttonColumnWidth() const;
    // The window is never narrower than its frame and a button column that shows every caption whole.
    void fitButtonColumn();
    // One press of composing button n (1 to 4).
    void press(int button);
    void SaveDescriptionRow(int row);
    QList<DescriptionRow> gridRows() const;
    void setGridTexts(const QList<DescriptionRow>& rows);
    QList<QPushButton*> composingButtons() const;

    ui::GridEditor* m_editor;
};

} // namespace quorvel
