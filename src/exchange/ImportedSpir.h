#pragma once

#include <QSet>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <array>
#include <optional>

// The SPIR header that an exchange file import has read, stored as a new SPIR or over an existing one,
// and the lookup of a SPIR of the current project by its purchase order. Values are bound as read.
namespace quorvel {

class ImportLog;
namespace db {
class Database;
}

struct ImportedSpirHeader {
    qint32 spirId = 0;
    qint32 equipmentSuppl = 0; // the SPIR supplier company
    QString focalPoint;
    QString supplierRef;
    QString description;
    QString remarks;
    QVariant submitDate; // a QDate or Null
    QString lastRevision;
    qint32 spirIdSuppl = 0;
    QString projectCode;   // the insert only
    QString purchaseOrder; // the insert only
    qint32 spareItems = 0;
    QString advSpirNo;
    QString sparePartAdvisor;
    QString orgCurrency;
    std::array<QString, 5> statuses; // the progress-control lines; all empty: none
};

// Writes a new SPIR row and, when a status is not empty, its progress-control row. A refused statement
// shows "Error " + number + " : " + description (critical icon) and gives false; a refused
// progress-control row leaves the SPIR row written.
bool InsertImportedSpir(db::Database& database, const ImportedSpirHeader& header);
// A new SPIR: header.spirId takes the next SPIR id, then InsertImportedSpir. False when no id could be
// taken or the row was refused (both already told).
bool InsertNewImportedSpir(db::Database& database, ImportedSpirHeader& header);
// The possible duplicates an exchange import reports, each item number and spare-part description once in
// a run (letter case aside), whichever check finds it.
class PossibleDuplicates {
public:
    // Logs the warning and, under it, the item number (as the log prints a number), ": " and the
    // description; true when logged, false for an item reported before.
    bool report(ImportLog& log, const QString& warning, qint32 itemNo, const QString& description);

private:
    QSet<QString> m_reported;
};

// Whether the stored revision may be overwritten by the incoming one: a stored "0.00" (exactly) may,
// without a question; otherwise the user is asked (No is the default) and a Yes is followed by the
// warning that quantities may change. True for "0.00" and for Yes.
bool ConfirmRevisionOverwrite(const QString& storedRevision, const QString& incomingRevision);
// Writes the header over SPIR header.spirId (its project code and purchase order stay) and, when a
// status is not empty, over its progress-control statuses. Failure as InsertImportedSpir.
bool UpdateImportedSpir(db::Database& database, const ImportedSpirHeader& header);

// The SPIR of the project with this purchase order (both compared trimmed and without regard to case)
// and the purchase order as it is stored; none when the project has none. A database error shows
// "Error " + number + " : " + description (critical icon) and gives none.
struct FoundSpir {
    qint32 spirId = 0;
    QString purchaseOrder;
};
std::optional<FoundSpir> FindSpirByPurchaseOrder(db::Database& database, const QString& purchaseOrder,
                                                 const QString& projectCode);

} // namespace quorvel
