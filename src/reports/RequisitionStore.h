#pragma once

#include "platform/db/Recordset.h"

#include <QList>
#include <QVariant>
#include <optional>

// The rows the order requisition, stock proposal and generic requisition sheets read. Ids are bound;
// reading a field of a row that does not exist fails with the engine's error 3021.
namespace quorvel {

namespace db {
class Database;
} // namespace db

struct SpirPart;

// The SPIR joined with its project.
db::Recordset OpenSpirWithProject(db::Database& db, const QVariant& spirId);
// The SPIR's row of StockProposFrm.
db::Recordset OpenStockProposalForm(db::Database& db, const QVariant& spirId);
// The SPIR's spare-part lines by ascending item number.
db::Recordset OpenSpirLines(db::Database& db, const QVariant& spirId);
// The person chosen in a person column of the form; none for 0 or Null.
std::optional<db::Recordset> OpenChosenPerson(db::Database& db, const QVariant& personId);
db::Recordset OpenSparePart(db::Database& db, const QVariant& sparePartId);
db::Recordset OpenSupplierRecord(db::Database& db, const QVariant& spareSupplId);
db::Recordset OpenTypeIndicator(db::Database& db, const QVariant& code);

// The spare-part lines of exactly the chosen (SPIR, part) pairs, by ascending item number.
db::Recordset OpenChosenLines(db::Database& db, const QList<SpirPart>& lines);
// The logo path of the project of the first SPIR of the chosen lines ("" when it has none).
QString ChosenLinesLogo(db::Database& db, const QList<SpirPart>& lines);

} // namespace quorvel
