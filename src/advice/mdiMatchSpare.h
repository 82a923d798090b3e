#pragma once

#include <QWidget>

class QGroupBox;
class QPushButton;

namespace quorvel {

namespace ui {
class ImageList;
class ListView;
class WaitCursor;
} // namespace ui

struct MatchCondition;
struct MatchHit;

// The class values of the stocking advice that the matching window letters its rows with.
struct MatchClassValues {
    qint16 ConsumptionRate = 0;
    qint16 PenaltyCost = 0;
    qint16 PurchaseCost = 0;
    qint16 LeadTime = 0;
};

// "Match Spare parts": the catalogue supplier records that share a clean part-number key with a part of
// a SPIR, each with the SPIR line that uses it; "No duplicate" clears the line's duplicate flag.
class mdiMatchSpare : public QWidget {
    Q_OBJECT
public:
    explicit mdiMatchSpare(QWidget* parent = nullptr);

    // Opens the window in mode "Match" on a SPIR's line of a part; an open window turns to the new part
    // and lists its duplicates.
    static mdiMatchSpare* open(qint32 spirId, qint32 sparePartId, const MatchClassValues& classes);

    qint32 SpirID = 0;
    qint32 SparePartID = 0;
    QString Mode;
    MatchClassValues classes;

    void Form_Load();
    void InitListView();
    void Form_Activate();
    void SpareListView_Click();
    void SpareListView_ColumnClick(int column);
    void cmdNoDubplicate_Click();
    void cmdView_Click() {}
    void cmdReplace_Click() {}
    void cmdCancel_Click();
    // Lists the supplier records that meet the condition, with the state of the SPIR line bound to each.
    void Requery(const MatchCondition& condition);

    QGroupBox* Frame2;
    ui::ListView* SpareListView;
    ui::ImageList* ImageList1;
    QPushButton* cmdView;
    QPushButton* cmdNoDubplicate;
    QPushButton* cmdReplace;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Lists the hits, the part's own records last, and says when the search reached its limit.
    void fillList(const QList<MatchHit>& hits, bool originalKeys, ui::WaitCursor& wait);

    bool m_loaded = false;
};

} // namespace quorvel
