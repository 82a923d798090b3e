#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// What other subsystems open and call of the spare-part catalogue. Other subsystems include this header
// only.
namespace quorvel {

// The spare-part list: an open one comes forward; then, with an equipment id, the list adds to that
// equipment.
void ShowSpareList(const QString& parentPart);
// The manage list ("Manage spare parts"); an open one comes forward.
void ShowManageSpare();
// The spare-part editor on the part of a SPIR line and the SPIR's own supplier record of it, prices
// read-only (an open editor is closed first). False when the editor closed again because the part or
// its supplier record was not found.
bool ShowSparePartEditor(qint32 sparePartId, qint32 spirId);

// Searches the open spare-part lists again, without the row-limit message.
void RequerySpareLists();

// The overview's "..." button beside a spare-part line's drawing number: the drawing-number change
// for that number (the one window, loaded on first use).
void OpenDrawNoChange(const QString& drawNo);

// The question the overview asks before it deletes spare-part lines ("How to remove spare part(s)?"),
// with the captions of its two options (an empty caption keeps the dialog's own). The answer: 0 Cancel,
// 1 keep the parts in the parts list, 2 delete them from it too.
short AskHowToRemoveSpareParts(QWidget* parent, const QString& keepCaption, const QString& deleteCaption);

} // namespace quorvel
