#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

class QWidget;

// What other subsystems open and call of the spare-part catalogue. Other subsystems include this header
// only.
namespace quorvel {

namespace db {
class Database;
} // namespace db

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

// ---- The catalogue's identity -----------------------------------------------------------------

// The first part (by id) whose manufacturer and manufacturer part number have the clean codes of these.
std::optional<qint32> FindPartByManufacturerKeys(db::Database& database, const QString& manufacturer,
                                                 const QString& manufacturerPartNo);

// The catalogue supplier record (bound to no SPIR) of a company for a supplier part number, found by the
// clean code of the number; the first by id.
struct CatalogueSupplierRecord {
    qint32 spareSupplId = 0;
    qint32 sparePartId = 0;
    QVariant supplOrderNumb;
    QVariant currency;
    QVariant supplDelivTime;
    QVariant supplPrice;
};
std::optional<CatalogueSupplierRecord> FindCatalogueSupplierRecord(db::Database& database, qint32 companyId,
                                                                   const QString& supplierPartNo);

// The delivery time in days: weeks times 7, months times 30, days as typed.
double LeadTimeDays(double deliveryTime, const QString& leadTimeType);

// The article mask of the installation; 15 digit places when the defaults hold none.
QString ReadArticleMask(db::Database& database);

} // namespace quorvel
