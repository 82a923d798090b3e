#pragma once

#include "reports/Reports.h"

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace quorvel {

namespace ui {
class ImageList;
class ListView;
class RowCommands;
} // namespace ui

// The requisition window: every spare-part line with an order quantity and no ordered date, across
// SPIRs; the chosen lines are printed as a generic requisition (the stock proposal window asks for
// its date required and requisitioner) and stamped as ordered.
class mdiRequisition : public QWidget {
    Q_OBJECT
public:
    explicit mdiRequisition(QWidget* parent = nullptr);

    // Activates the open window or shows a new one.
    static void open();

    // Set by the stock proposal window before it calls PrintRapport.
    QString strDaterequired;
    QString strRequistioner;

    void Form_Load();
    void FillRequisitionList();
    void lvSpares_Click();
    void lvSpares_ColumnClick(int column);
    void cmdOK_Click();
    void cmdCancel_Click();
    void PrintRapport();

    // The chosen lines, at most the first 1000 in list order.
    QList<SpirPart> selectedLines(bool* more = nullptr) const;

    ui::ListView* lvSpares;
    ui::ImageList* ImageList2;
    QCheckBox* chkPreview;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_loaded = false;
    // OK, which prints the selected lines: enabled only while a line is selected.
    ui::RowCommands* m_rowCommands = nullptr;
};

} // namespace quorvel
