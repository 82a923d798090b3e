/*
 * Places the controls of the advice screen from fixed twip coordinates, then corrects the result
 * in pixels where the font needs more room than the design gives. placeAdviceScreen runs the steps
 * in order and returns the extra width, which the two size functions add to the window's design
 * size. The anchors then describe how the placed controls follow a resize. The controls belong to
 * the screen and must exist beforehand; only the captions are created here.
 */
#include "advice/AdviceLayout.h"

#include "advice/AdviceAdvisorFrame.h"
#include "advice/AdviceStockingPanel.h"
#include "advice/mdiSpAdvice.h"
#include "app/Anchors.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"

#include <QPushButton>

#include <algorithm>
#include <initializer_list>
#include <tuple>

namespace quorvel::layout {

namespace {

// The longest manufacturer's name: COMPANY.Name and SparePart.Manufact.
constexpr int kNameLength = 30;

// The frame's right margin is 120 twips (1600 + 2880 + 120 = 4600), the margin fitNames keeps when
// the box grows. The tree ends at 1400 + 4900 = 6300, level with the frames on the right (2120 +
// 4180).
void placeSpirFrame(mdiSpAdvice& w)
{
    at(w.Frame2, 120, 60, 4600, 1260);
    at(w.cmbSpirDescription, 1600, 260, 2880);
    caption(w.Frame2, QStringLiteral("De&scription:"), 120, 300, 1450, w.cmbSpirDescription);
    caption(w.Frame2, QStringLiteral("Supplier ref.:"), 120, 660, 1450);
    at(w.lblSupplRef, 1600, 645, 2880, 285);
    caption(w.Frame2, QStringLiteral("Requisition no.:"), 120, 940, 1450);
    at(w.lblSpirNo, 1600, 925, 2880, 285);
    at(w.SpTreeview, 120, 1400, 4600, 4900);
}

// The rows of values stand 285 twips apart, as high as a value's sunken frame with its line.
void placeInfoFrame(mdiSpAdvice& w)
{
    at(w.Frame3, 4840, 60, 7960, 2000);
    auto* original = caption(w.Frame3, QStringLiteral("Original manufacturer"), 120, 240, 3600);
    auto* equipment = caption(w.Frame3, QStringLiteral("Equipment manufacturer"), 4000, 240, 3600);
    for (QLabel* heading : {original, equipment}) {
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        // The caption was sized for the normal font, so it is fitted again once the bold one is
        // set.
        ui::fitCaption(heading);
    }
    // Each row: a caption (left, width) and its values (left, width), at the row's top.
    const struct {
        const char* caption;
        int left;
        int top;
        int width;
        // The lists' arrays live only as long as rows itself, so the table has to stay local to
        // the code that walks it.
        std::initializer_list<std::tuple<QLabel*, int, int>> values;
    } rows[] = {
        {"Name:", 120, 520, 800, {{w.lblOrgmanName, 950, 2900}}},
        {"Part no:", 120, 805, 800, {{w.lblEqOrgPartno, 950, 2900}}},
        {"Name:", 4000, 520, 800, {{w.lblEQmanName, 4830, 3000}}},
        {"Part no:", 4000, 805, 800, {{w.lblEqmanPartno, 4830, 3000}}},
        {"Description:", 120, 1100, 1300, {{w.lblSpDescription, 1450, 6400}}},
        {"Unit price:", 120, 1385, 1300, {{w.lblSpUnitPrice, 1450, 1300}, {w.lblUnitPriceCurr, 2800, 700}}},
        {"Delivery time:", 4000, 1385, 1300, {{w.lblSpDeliveryTime, 5400, 800}, {w.lblDeliveryTimeType, 6250, 1500}}},
        {"Last price update:", 120, 1670, 1800, {{w.lblLastPriceUpdate, 1950, 1800}}},
        {"Total spare parts installed:", 4000, 1670, 2500, {{w.lblTotalSpares, 6550, 1200}}},
    };
    // A value starts 15 twips above its caption and is 285 high, so neighbouring rows touch
    // without overlapping: the value of row 520 covers 505 to 790, where that of row 805 begins.
    for (const auto& row : rows) {
        caption(w.Frame3, QString::fromLatin1(row.caption), row.left, row.top, row.width);
        for (const auto& [label, left, width] : row.values)
            at(label, left, row.top - 15, width, 285);
    }
}

void placeSupplierFrame(mdiSpAdvice& w)
{
    at(w.fraSupplier, 4840, 2120, 7960, 4180);
    at(w.grdSparePartSup, 120, 180, 7720, 2220);
    at(w.Frame1, 120, 2500, 7720, 1560);
    // The quantities, whole numbers of up to eight digits, each after its caption; a box wider than
    // its design pushes the captions and boxes after it right.
    int pushed = 0;
    const struct {
        const char* caption;
        int captionLeft;
        int captionWidth;
        ui::TextBox* box;
        int boxLeft;
    } quantities[] = {
        {"&Commission:", 200, 1250, w.txtSupCommis, 1500},
        {"&Initial:", 2600, 750, w.txtSupInitial, 3400},
        {"&Normal operation:", 4500, 1750, w.txtSupNormOper, 6300},
    };
    // Each pair is moved by the excess of the boxes before it, and its own excess is added only
    // afterwards. If the first box comes out 20 pixels wider than 900 twips and the second 10, the
    // second pair moves 20 pixels and the third 30.
    for (const auto& q : quantities) {
        QLabel* label = caption(w.Frame1, QString::fromLatin1(q.caption), q.captionLeft, 400, q.captionWidth, q.box);
        at(q.box, q.boxLeft, 360, 900);
        ui::showLongestValues({q.box});
        for (QWidget* moved : {static_cast<QWidget*>(label), static_cast<QWidget*>(q.box)})
            moved->move(moved->x() + pushed, moved->y());
        pushed += q.box->width() - ui::twipsToPixels(900);
    }
    caption(w.Frame1, QStringLiteral("Total number of spare parts installed:"), 200, 900, 3600);
    at(w.lblTotalsparesSup, 3850, 885, 1200, 285);
}

// OK and Cancel are set from the right: Cancel ends at 11585 + 1215 = 12800, the right edge of the
// frames (4840 + 7960). Match starts at the frames' left edge.
void placeButtons(mdiSpAdvice& w)
{
    at(w.cmdMatch, 4840, 6420, 1215, 375);
    at(w.cmdStockAdvice, 6175, 6420, 1215, 375);
    at(w.cmdOK, 10250, 6420, 1215, 375);
    at(w.cmdCancel, 11585, 6420, 1215, 375);
}

// The SPIR box shows its longest choice, a description and a supplier reference; the manufacturers'
// names show whole: the equipment manufacturer's column moves right as far as the original
// manufacturer's name needs, and the frames on the right, their full-width controls and the window
// grow by what the information frame then lacks.
int fitNames(mdiSpAdvice& w)
{
    ui::showCharacters(w.cmbSpirDescription, kNameLength);
    // Taken from the frame because the captions made in placeInfoFrame have no member in the
    // screen. Only direct children count: their positions are relative to Frame3, and anything
    // nested moves with its parent.
    const QList<QWidget*> info = w.Frame3->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ui::showCharacters(w.lblOrgmanName, kNameLength);
    const int equipmentColumn = ui::twipsToPixels(4000);
    // By design the name ends at 950 + 2900 = 3850, and with the gap of 150 that is just the
    // column's 4000. The shift therefore stays 0 until the name label outgrows its design width.
    const int shift = std::max(0, w.lblOrgmanName->geometry().right() + ui::twipsToPixels(150) - equipmentColumn);
    for (QWidget* control : info)
        if (control->x() >= equipmentColumn)
            control->move(control->x() + shift, control->y());
    ui::showCharacters(w.lblEQmanName, kNameLength);
    int right = 0;
    for (QWidget* control : info)
        right = std::max(right, control->geometry().right());
    // Measured after the shift and after the second name has been widened, so it covers both
    // causes of growth; 120 twips stay free at the right.
    const int extra = std::max(0, right + ui::twipsToPixels(120) - w.Frame3->width());
    AdviceAdvisorFrame* advisor = w.fraAdvisor;
    AdviceStockingPanel* stocking = w.fraStockingAdvice;
    for (QWidget* wider : std::initializer_list<QWidget*>{w.Frame3, w.lblSpDescription, w.fraSupplier,
                                                          w.grdSparePartSup, w.Frame1, advisor, advisor->Frame4,
                                                          advisor->grdSparePartAdv, stocking, stocking->grdAdvice})
        wider->resize(wider->width() + extra, wider->height());
    // Only these two follow the frames' right edge; Match and Stock advice stay at the left edge
    // and move only with the SPIR frame below.
    for (QPushButton* b : {w.cmdOK, w.cmdCancel})
        b->move(b->x() + extra, b->y());
    // The SPIR frame and the tree below it grow by what the SPIR box needs beyond its place, and the
    // frames on the right move with them.
    const int spirLack =
        std::max(0, w.cmbSpirDescription->geometry().right() + ui::twipsToPixels(120) - w.Frame2->width());
    for (QWidget* wider : {static_cast<QWidget*>(w.Frame2), static_cast<QWidget*>(w.SpTreeview)})
        wider->resize(wider->width() + spirLack, wider->height());
    // The stocking panel was widened above but is not moved here, just as it gets no MoveX anchor
    // in anchorAdviceScreen.
    for (QWidget* right : std::initializer_list<QWidget*>{w.Frame3, w.fraSupplier, advisor, w.cmdMatch,
                                                          w.cmdStockAdvice, w.cmdOK, w.cmdCancel})
        right->move(right->x() + spirLack, right->y());
    return extra + spirLack;
}

} // namespace

// Centres the caption over the box and lets it stick out evenly when its text is wider: a box at
// 200, 100 pixels wide, with a text of 130 gives a caption from 185 to 315. The parent must be the
// box's own, as the box's coordinates are used directly. The position is worked out once, so a box
// moved later leaves its caption behind.
QLabel* columnCaption(QWidget* parent, const QString& text, int top, const QWidget* box)
{
    QLabel* label = ui::caption(parent, text);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    const int width = std::max(box->width(), label->sizeHint().width());
    label->setGeometry(box->x() + (box->width() - width) / 2, ui::twipsToPixels(top), width, ui::twipsToPixels(255));
    return label;
}

// fitNames comes last because it measures and moves what the other steps placed. The advisor frame
// and the stocking panel must already have their own layout, since they are only widened here.
// Call it once for a screen: a second call would create every caption again.
int placeAdviceScreen(mdiSpAdvice& screen)
{
    placeSpirFrame(screen);
    placeInfoFrame(screen);
    placeSupplierFrame(screen);
    placeButtons(screen);
    return fitNames(screen);
}

// extraWidth is the result of placeAdviceScreen, already in pixels, so it is added after the
// conversion. The design size leaves 105 twips to the right of the buttons (12800) and 120 below
// them (6420 + 375 = 6795).
QSize adviceScreenSize(int extraWidth)
{
    return {ui::twipsToPixels(12905) + extraWidth, ui::twipsToPixels(6915)};
}

QSize adviceScreenLoadSize(int extraWidth)
{
    return {ui::twipsToPixels(13025) + extraWidth, ui::twipsToPixels(7395)};
}

// The tree alone takes up added width, so everything to its right only moves; the SPIR frame above
// it has no anchor and keeps its size.
void anchorAdviceScreen(Anchors& anchors, mdiSpAdvice& screen)
{
    anchors.add(screen.SpTreeview, Anchors::GrowWidth | Anchors::GrowHeight);
    anchors.add(screen.Frame3, Anchors::MoveX);
    anchors.add(screen.fraSupplier, Anchors::MoveX | Anchors::GrowHeight);
    anchors.add(screen.fraAdvisor, Anchors::MoveX | Anchors::GrowHeight);
    anchors.add(screen.fraStockingAdvice, Anchors::GrowHeight);
    for (QWidget* grid :
         {static_cast<QWidget*>(screen.grdSparePartSup), static_cast<QWidget*>(screen.fraStockingAdvice->grdAdvice),
          static_cast<QWidget*>(screen.fraAdvisor->grdSparePartAdv)})
        anchors.add(grid, Anchors::GrowHeight);
    // Frame1 lies below the supplier grid and has to move down as that grid grows. The advisor's
    // Frame4 lies above its grid and needs no anchor.
    anchors.add(screen.Frame1, Anchors::MoveY);
    for (QWidget* b : {screen.cmdMatch, screen.cmdStockAdvice, screen.cmdOK, screen.cmdCancel})
        anchors.add(b, Anchors::MoveX | Anchors::MoveY);
    anchors.capture(&screen);
}

void formatSupplierGrid(ui::FlexGrid& grid)
{
    grid.setCols(6);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    // Six headings for the six columns set above; the first is blank because its column is hidden
    // by the width 0 below. The widths are set after this so that they stand over any the format
    // gives; columns 3 and 4 get none of their own.
    grid.setFormatString(QStringLiteral(" |Eq. Model|Eq. Type|No of Eq|No of Spares|Total"));
    grid.setColWidth(0, 0);
    grid.setColWidth(1, 1500);
    grid.setColWidth(2, 1200);
    grid.setColWidth(5, 825);
}

} // namespace quorvel::layout
