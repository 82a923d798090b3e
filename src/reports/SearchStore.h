#pragma once

#include "app/OverviewWindow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <exception>
#include <optional>

namespace quorvel::db {
class Database;
class Recordset;
} // namespace quorvel::db

namespace quorvel {

// The three kinds of search of the Find window; None when no option is selected.
enum class SearchKind { None, Spir, Equipment, SparePart };

// The criteria as typed in the Find window, all three frames.
struct SearchCriteria {
    // SPIR frame
    QString spirSupplier;
    QString spirSupplRef;
    QString spirDescription;
    QString spirRequisitionNo;   // counts for the check only
    QString spirPurchaseOrderNo; // counts for the check only
    // Equipment frame
    QString equipManufacturer;
    QString equipModel;         // description, model, type or serial number
    QString equipFunctLocation; // counts for the check only
    QString equipTag;
    // Spare-part frame
    QString partNo;
    QString partManufName;
    QString partAdvArtNo;
    QString partDescription;
    QString partMaterialGroup;
    QString partUserDefined2;
    // The current project: the equipment search lists its equipment alone.
    QString projectCode;

    // The texts of one kind's frame, those that count for the criteria check.
    QStringList texts(SearchKind kind) const;
};

// Most hits a search lists; the row that reaches it is still listed.
inline constexpr int MaxSearchRows = 30000;
// Most records a pre-query may turn into an id list.
inline constexpr int MaxPreQueryRows = 100;

enum class CriteriaProblem { None, Empty, SingleAsterisk };
// All texts empty, or one of them exactly "*".
CriteriaProblem CheckCriteria(const QStringList& texts);

// The description of every material group that has one, for the Find window's material-group list.
QStringList MaterialGroupDescriptions(db::Database& db);

// Empties the three search work tables.
void ClearSearchTables(db::Database& db);

// A message for the user: an information, or a plain notice without an icon.
struct SearchMessage {
    QString text;
    bool information = true;
};

// What one Find produced, for the Find window to show: the result grid's headings and column widths
// (none when the search listed nothing), the hits in the order found, each the record id followed by
// the values shown, then the messages in the order they arose. An engine or run-time error that ended
// the search is kept in failure; the hits found and stored before it stay.
struct SearchResult {
    QStringList headings;
    QList<int> widths;
    QList<QVariantList> rows;
    QList<SearchMessage> messages;
    std::exception_ptr failure;
};

// One Find: empties the work tables, checks the criteria of the kind and runs its search, which stores
// the hits in the kind's work table and returns them.
SearchResult RunSearch(db::Database& db, SearchKind kind, const SearchCriteria& criteria);

void SearchSpirs(db::Database& db, const SearchCriteria& criteria, SearchResult& result);
// Units of equipment of the session's current project.
void SearchEquipment(db::Database& db, const SearchCriteria& criteria, SearchResult& result);
void SearchSpareParts(db::Database& db, const SearchCriteria& criteria, SearchResult& result);

// A hit's grid row: the record id alone in the hidden first cell, then the visible cells, each a blank
// and the value's text (Null as empty), separated by tabs.
QString SearchHitRow(const QVariantList& values);

// One row of the spare-part hit query: a part on a SPIR line with the line's supplier record.
struct SparePartHit {
    QVariant projectCode;
    QVariant spirId;
    QVariant spirDescrip;
    QVariant purchaseOrder;
    QVariant sparePartId;
    QVariant spareDescr;
    QVariant manufactOrderNo;
    QVariant manufact;
    QVariant supplOrderNumb;
    QVariant supplPrice;
    QVariant companyId;
};

// Stores one Temp_Report_8 row per use of the hit's part on an equipment of the hit's SPIR.
void WriteSparePartHitRows(db::Database& db, const SparePartHit& hit);
// The pieces of the part built into the equipment of the SPIR, the units of each equipment and of the
// equipment above it multiplied in.
qint32 GetInstalledQuantity(db::Database& db, const QString& projectCode, qint32 sparePartId, qint32 spirId);

// The SPIR of an equipment ("E") or spare-part line ("A") hit of the Find window; nothing when the
// record is gone.
std::optional<qint32> SpirOfSearchHit(db::Database& db, SearchKind kind, qint32 key);

// The overview's node of a hit of a kind with this record id.
OverviewKey HitNodeKey(SearchKind kind, qint32 id);

} // namespace quorvel
