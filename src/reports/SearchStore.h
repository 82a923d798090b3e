#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <optional>

namespace quorvel::db {
class Database;
class Recordset;
} // namespace quorvel::db

namespace quorvel::ui {
class FlexGrid;
}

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

// One Find: empties the work tables and the grid, checks the criteria of the kind and runs its search,
// which lists the hits in the grid and stores them in the kind's work table. Engine and run-time
// errors pass to the caller; the rows listed and stored before them stay.
void RunSearch(db::Database& db, SearchKind kind, const SearchCriteria& criteria, ui::FlexGrid& grid);

void SearchSpirs(db::Database& db, const SearchCriteria& criteria, ui::FlexGrid& grid);
// Units of equipment of the session's current project.
void SearchEquipment(db::Database& db, const SearchCriteria& criteria, ui::FlexGrid& grid);
void SearchSpareParts(db::Database& db, const SearchCriteria& criteria, ui::FlexGrid& grid);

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

// The node-key prefix of a kind in the overview tree: "S", "E" or "A".
QString NodeKeyPrefix(SearchKind kind);

} // namespace quorvel
