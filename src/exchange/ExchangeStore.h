#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace quorvel::db {
class Database;
class Recordset;
class RowReader;
class Workspace;
} // namespace quorvel::db

// The statements of the SPIR export and of the SPIR properties dialog: its checks, the values it
// loads, the rows the supplier file is written from and the rows a submission stores.
namespace quorvel {

// --- SPIR properties dialog -------------------------------------------------------------------

// What the dialog takes from the SPIR's history row: the price adjustment and remark (Null when empty).
struct HistoryEntries {
    QVariant priceAdjustment;
    QVariant remark;
};
std::optional<HistoryEntries> LoadHistoryEntries(db::Database& database, qint32 spirId);

// True when no two equipment of the SPIR (main and sub alike) share type and model.
bool CheckUniqueEquipmentModelType(db::Database& database, qint32 spirId);
// True when every equipment of the SPIR passes CheckEmptyUniqueSerialTAG_Equipment.
bool CheckEmptyUniqueSerialTAG(db::Database& database, qint32 spirId);
// The unit check of one equipment (unless it is bulk) and of its sub-equipment: every unit has a tag,
// and the tags are unique without regard to case. An empty serial number becomes "-" on the way.
bool CheckEmptyUniqueSerialTAG_Equipment(db::Database& database, qint32 equipmentId);

// --- Submission -------------------------------------------------------------------------------

QString PurchaseOrderOf(db::Database& database, qint32 spirId);
// The SPIR's stored revision (Null as empty text); none for an unknown SPIR.
std::optional<QString> StoredRevision(db::Database& database, qint32 spirId);
// True when the SPIR has part lines.
bool HasPartLines(db::Database& database, qint32 spirId);
// True when every part line of the SPIR has had an advice.
bool AllPartsAdvised(db::Database& database, qint32 spirId);
// Stores the purchase order (cleaned), the new revision and the submission date after an export.
void StoreSubmission(db::Database& database, qint32 spirId, const QString& purchaseOrder, const QString& revision,
                     const QDate& submitted);

// The client project name and operating company stored for a SPIR: its history row's, or the first
// project's when the history row holds no project name.
struct ClientProject {
    QString projectName;
    QString operatingCompany;
};
ClientProject StoredClientProject(db::Database& database, qint32 spirId);

// --- Supplier file ---------------------------------------------------------------------------

// The plant number and plant of the SPIR's history row (Null when it has none).
struct PlantEntries {
    QVariant plantNo;
    QVariant plant;
};
PlantEntries HistoryPlant(db::Database& database, qint32 spirId);

// Column positions of the SPIR query.
namespace spir {
enum Column : int {
    FocalPointSuppl,
    SupplRef,
    SpirDescrip,
    Remarks,
    LastRevision,
    SpareItems,
    Company, // 9 columns: Name, Address1, Address2, Address3, Fax, FocalPoint, Country, Phone, EMail
};
}
// The SPIR with its supplier company (one row; none for an unknown SPIR).
db::Recordset SupplierSpirRow(db::Database& database, qint32 spirId);

// Column positions of the line query.
namespace line {
enum Column : int {
    EquipOrderRef,
    NumberUnits,
    EquipType,
    EquipModel,
    PathToDoc,
    EquipManuf,
    SpirEquipId,
    ParentEquip,
    BulkIndicator,
    SerialNumber,
    TagNumber,
    SerialId,
    SerialParentId,
    LinkId,
    SparePartId,
    NoPartsEquip,
    DrawNo,
    PosNo,
    UrlTechSpec,
    UrlManufDraw,
    UrlTechManual,
    EquipCompany, // 9 columns
    Count = EquipCompany + 9,
};
}
// One row per combination of an equipment's spare-part links and units, equipment in id order; read
// one after the other (a SPIR may have tens of thousands of lines).
std::unique_ptr<db::RowReader> SupplierLineRows(db::Database& database, qint32 spirId);

// Column positions of the part query.
namespace part {
enum Column : int {
    SparePartId,
    SpareDescr,
    Manufact,
    ManufactOrderNo,
    Dimension,
    Hazardous,
    ShelfLife,
    UserDef1,
    UserDef2,
    Measure,
    Material,
    SparePartMaterial,
    SupplPrice,
    Currency,
    SupplOrderNumb,
    SupplSpareId,
    SupplDelivTime,
    LeadTime,
    LeadTimeType,
    SupplCom,
    SupplInit,
    SupplNorm,
    SpirItemNo,
    SupplierCompany, // 9 columns
    Count = SupplierCompany + 9,
};
}
// The parts of the SPIR with their supplier record bound to the SPIR, their SPIR line and the supplier
// record's company; several rows of one part in the engine's order, read one after the other.
std::unique_ptr<db::RowReader> SupplierPartRows(db::Database& database, qint32 spirId);

// The history of one submission, as the supplier export records it.
struct SubmissionHistory {
    QDate date;
    QString remark;
    QString oldRevision;
    QString currency;
    double exchangeRate = 0;
    QString project;
    QString operatingCompany;
    QString plant;
    QString plantNo;
    std::optional<double> priceAdjustment; // none: the stored one stays (an import writes none)
};
// Inserts the SPIR's history row, or updates its rows with these values when it has one. An empty
// currency is stored as Null.
void WriteSubmissionHistory(db::Database& database, qint32 spirId, const SubmissionHistory& history);

// --- SPIR form request ------------------------------------------------------------------------

// The report settings a SPIR form request stores in the SPIR's history row; the client texts are
// written only when the row is made.
struct ReportHistory {
    double priceAdjustment = 0;
    QString currency;
    double exchangeRate = 0;
    QString plantNo;
    QString plant;
    QString project;
    QString operatingCompany;
    std::optional<QString> remark; // the advisor export stores its reason too
};
// Updates the price adjustment, currency and rate (and the remark) of the SPIR's history row, or
// inserts the row, in one transaction of its own. Raises 3021, with nothing written, when the SPIR is gone.
void StoreReportHistory(db::Workspace& workspace, qint32 spirId, const ReportHistory& history);
// The SPIR's part lines by spare part id, for the recount of their total units.
QList<qint32> SpirPartIds(db::Database& database, qint32 spirId);
// Stores a part line's total units.
void StoreTotalUnits(db::Database& database, qint32 spirId, qint32 sparePartId, qint32 totalUnits);
// The 21 header texts of the SPIR form (reports/Reports.h spirform::Header), Null read as "":
// client data of the history row, the SPIR's texts, the address of the first company whose contact
// is the SPIR's supplier contact, the supplier's name ("" without a supplier company), the chosen
// currency, the printed revision (the stored one plus 1) and the reason. All empty when the SPIR has
// no project or history row.
QStringList SpirFormHeader(db::Database& database, qint32 spirId, const QString& currency, const QString& reason);
// The revision a SPIR form prints: the stored revision (decimal comma or point) plus 1, "##0.00" with
// a decimal point.
QString NextRevisionText(const QString& stored);

// The savings overview's 21 parameters: [0] the SPIR's stored currency (HistSpir.Hist_Currency) and
// [1] that currency's exchange rate as text; either "" when its row is missing, the others "".
QStringList SavingsParameters(db::Database& database, qint32 spirId);

} // namespace quorvel
