#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace quorvel::ui {
class TextBox;
}

namespace quorvel {

// The outcome of checking a typed page range against the report's last page.
struct PageRange {
    QString message; // the refusals, one per line; empty when the range is accepted
    short start = 0;
    short stop = 0;
};

// A page text must be a whole number text (an empty start or stop counts as 0); a start below 1, a
// stop below -1 or above maxPage, or a start above the stop is refused with its line.
PageRange CheckPageRange(const QString& startText, const QString& stopText, short maxPage);

// "Print Options": the start and stop page of a report, kept in CApplication (startpage, stoppage)
// and checked against CApplication.maxpage. Cancel sets both to 0.
class frmPrintOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintOptions(QWidget* parent = nullptr);

    QLabel* lblStartPagina = nullptr;
    ui::TextBox* txtStartPage = nullptr;
    QLabel* Label1 = nullptr;
    ui::TextBox* txtStopPage = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
};

} // namespace quorvel
