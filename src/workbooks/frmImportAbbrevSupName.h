#pragma once

#include "workbooks/MasterListImport.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace quorvel {

namespace ui {
class FlexGrid;
}

// The questions of a manufacturer-list or object-type scan, one grid row each ("Nr", "Question", "Yes",
// "No"), answered by ticking Yes or No. Two check boxes lie over the Yes and No cells of the row being
// answered; clicking another row's Yes or No cell stores them into their row and moves them there. OK
// checks that every question has one answer and runs the import's apply pass; Cancel drops the import.
// A top-level window shown without an owner, one instance for all imports.
class frmImportAbbrevSupName : public QWidget {
    Q_OBJECT
public:
    explicit frmImportAbbrevSupName(QWidget* parent = nullptr);

    // The loaded window, or a new one.
    static frmImportAbbrevSupName* instance();

    QGroupBox* FraImportASN = nullptr;
    ui::FlexGrid* MSFImportASN = nullptr;
    QCheckBox* chkYes = nullptr;
    QCheckBox* chkNo = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

    QString strImportFile;
    bool blnQuestions = false;
    bool blnObjectTypes = false;

    // Adds the question as the last grid row: its number (the next one), a tab and its text.
    void AddQuestion(const ImportQuestion& question);
    // Set up once the scan has added its questions: with questions the grid's empty start row goes.
    void InitScreen(const QString& strbestandsname, bool blnNoQuestions, bool blnObjectType);

    // True when the cell shows the tick.
    bool CellTicked(int row, int col) const;
    // The answers as the grid holds them, each with its question's row and key.
    ImportAnswers Answers() const;

    void cmdSave_Click();
    void cmdCancel_Click();
    void MSFImportASN_Click();
    void MSFImportASN_Scroll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    // The question column takes the grid's width that the other columns leave.
    void fitQuestionColumn();
    void buildFrame();
    // Writes the box's state into the cell: the tick, or nothing.
    void storeBox(const QCheckBox* box, int row, int col);
    // Places both boxes over the Yes and No cells of the row.
    void placeBoxes(int row);

    int intYesRow = 1;
    int intYesCol = 2;
    int intNoRow = 1;
    int intNoCol = 3;
    int intClickRow = 0;
    int intClickCol = 0;
    // The questions in grid order (grid row = index + 1).
    std::vector<ImportQuestion> m_questions;
};

} // namespace quorvel
