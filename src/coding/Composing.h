#pragma once

#include "coding/DescriptionStore.h"

#include <QList>
#include <QString>
#include <QStringList>

// Composing the description window's texts: each press appends one value to every row, after a check
// that no text grows beyond 100 characters. Free of the window: the window hands over its rows and its
// composing state and shows the message a press returns.
namespace quorvel {

inline constexpr int kDescriptionLength = 100;

// A row of the description grid: its key (the item number, or the equipment id in title mode), its
// label (the item number, or the running number and kind such as "4SE") and its text.
struct DescriptionRow {
    QString key;
    QString label;
    QString text;
};

// What outlives a press: how many presses ran since the load or Clear All, the over-long items of the
// last refused press, and the items the sub-supplier presses listed.
struct ComposingState {
    int pressCount = 0;
    int overlongCount = 0;
    QString overlongText;
    bool overlongShown = false;
    bool subSupplierPressed = false;
    QStringList subSupplierItems;
};

// One press of a spare-part button on the rows: the first press replaces the texts, later presses
// append "," and the value. Returns the message to show (empty when the press wrote); a refused press
// writes nothing (a refused first press leaves the rows it reached empty).
QString ComposeSparePress(QList<DescriptionRow>& rows, const QList<PressRecord>& records, SparePress press,
                          bool capitals, ComposingState& state);

// One title press: appends the field's values to the titles (a blank title takes the value alone), or
// refuses when a title would grow beyond 100 characters. Returns the message to show.
QString AppendEquipmentField(QList<DescriptionRow>& rows, const QList<PressRecord>& records, bool capitals,
                             ComposingState& state);

// The frame of every press: before it (a press that follows a refused one counts anew) and after it.
void BeginPress(ComposingState& state, bool subSupplier);
void EndPress(ComposingState& state);

} // namespace quorvel
