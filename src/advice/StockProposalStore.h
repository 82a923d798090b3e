#pragma once

#include "reports/Reports.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <map>

namespace quorvel::db {
class Database;
class Workspace;
} // namespace quorvel::db

// What the stock proposal and requisition windows read and write: the project's preview choice, the
// SPIRs and persons to choose from, a SPIR's form row (StockProposFrm), and the ordered date of the
// printed lines.
namespace quorvel {

// The project's stored preview choice (false for an unknown project).
bool ProjectPreview(db::Database& db, const QString& projectCode);
void SaveProjectPreview(db::Database& db, const QString& projectCode, bool preview);

struct ChoiceItem {
    QString text;
    qint32 id = 0;
};
// The project's SPIRs by purchase order: purchase order + " - " + description.
QList<ChoiceItem> StockProposalSpirs(db::Database& db, const QString& projectCode);
// Every person, in stored order.
QList<ChoiceItem> StockProposalPersons(db::Database& db);
// The SPIR's advisor SPIR number (Null when none) and its equipment supplier's name ("" when none).
QVariant SpirAdvisorNumber(db::Database& db, qint32 spirId);
QString SpirSupplierName(db::Database& db, qint32 spirId);

// A SPIR's form row, by column name ("ProposalNumber", "Originator", ...); empty when the SPIR has none.
using StockProposalForm = std::map<QString, QVariant>;
StockProposalForm ReadStockProposalForm(db::Database& db, qint32 spirId);
// Writes the columns given (texts as they are, person ids as numbers) into the SPIR's form row,
// inserting it when missing, in one transaction. A column not given keeps its stored value. Raises 3021,
// with nothing written, when the SPIR is gone.
void SaveStockProposalForm(db::Database& db, db::Workspace& ws, qint32 spirId, const StockProposalForm& values);

// Stamps the date into the lines of the SPIR still to be ordered (IsLineToOrder), in one transaction.
// Returns the number of lines stamped.
int MarkSpirLinesOrdered(db::Database& db, db::Workspace& ws, qint32 spirId, const QDate& date);
// Stamps the date into each chosen line, each in a transaction of its own; a failure stops there and
// keeps the lines stamped before.
void MarkChosenLinesOrdered(db::Database& db, db::Workspace& ws, const QList<SpirPart>& lines, const QDate& date);

// A line the requisition window lists: order quantity above zero, no ordered date, and the SPIR holds a
// supplier record of the part bound to it.
struct RequisitionLine {
    QString itemNo, articleNo, description, origSupplierCode, origPartNo, orderQnty;
    qint32 sparePartId = 0;
    qint32 spirId = 0;
    bool advised = false; // one of the advisor quantities is filled
};
QList<RequisitionLine> RequisitionLines(db::Database& db);

} // namespace quorvel
