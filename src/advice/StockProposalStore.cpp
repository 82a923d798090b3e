/*
 * Runs the SQL behind the stock proposal and requisition windows as free functions that hold no
 * state: the caller passes the database each time, and a Workspace where a write runs in a
 * transaction. Reads turn a Recordset into plain Qt values, and a missing row comes back as an
 * empty value, an empty form or false. The form row is read and written through one column list,
 * kFormColumns, so both directions agree on the names. RequisitionLines lists lines without an
 * Ordered date, and the two Mark functions set that date, which takes a line out of the list.
 */
#include "advice/StockProposalStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RequireRow.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"

#include <optional>

namespace quorvel {

namespace {

// The form's columns in the order the window writes them.
const char* const kFormColumns[] = {
    "ProposalNumber", "OPCONUMBER",        "Status",         "DateRequired", "DrawingNumber",  "EquipmentNo",
    "TypeSize",       "DepartRegNumber",   "TAGNumber",      "SerialNumber", "Requisitioner",  "Originator",
    "StoreNumber",    "UnitsInstalled",    "Code",           "ReasonProposal", "SparesCoordinator",
    "AppSuppDepartm", "Standardiser",      "Buyer",
};

// Walks the rows to the end and keeps their order. The two numbers are column positions in the
// caller's SELECT, so a change to the column order there must be matched in the call: the SPIR
// list passes 1, 0 and the person list 0, 1.
QList<ChoiceItem> choices(db::Recordset rs, int textField, int idField)
{
    QList<ChoiceItem> items;
    for (; !rs.eof(); rs.moveNext())
        items.append({NullToString(rs.field(textField)), rs.field(idField).toInt()});
    return items;
}

} // namespace

bool ProjectPreview(db::Database& db, const QString& projectCode)
{
    const db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT Preview FROM Project WHERE [ProjectCode] = ?"), {projectCode.trimmed()});
    // Any nonzero value counts as true, which covers the -1 that SaveProjectPreview stores.
    return !rs.eof() && rs.field(0).toInt() != 0;
}

void SaveProjectPreview(db::Database& db, const QString& projectCode, bool preview)
{
    // The code is trimmed here as in ProjectPreview, so blanks around it lead both to the same
    // row. An unknown code updates no row and inserts none.
    db.execute(QStringLiteral("UPDATE Project SET [Preview] = ? WHERE [ProjectCode] = ?"),
               {preview ? -1 : 0, projectCode.trimmed()});
}

QList<ChoiceItem> StockProposalSpirs(db::Database& db, const QString& projectCode)
{
    // Joining text with a Null gives Null in SQL, so without IFNULL a SPIR that has no description
    // would lose its purchase order too. With it, order 4711 without a description reads "4711 -
    // ".
    db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT SPIRID, PURCHASEORDER || ' - ' || IFNULL(SPIRDESCRIP, '') FROM SPIR INNER JOIN PROJECT "
                       "ON SPIR.PROJECTCODE = PROJECT.PROJECTCODE WHERE PROJECT.PROJECTCODE = ? "
                       "ORDER BY SPIR.PURCHASEORDER ASC"),
        {projectCode});
    return choices(rs, 1, 0);
}

QList<ChoiceItem> StockProposalPersons(db::Database& db)
{
    return choices(db.openRecordset(QStringLiteral("SELECT PERSONSNAME, PersonSID FROM PERSON")), 0, 1);
}

QVariant SpirAdvisorNumber(db::Database& db, qint32 spirId)
{
    const db::Recordset rs = db.openRecordset(QStringLiteral("SELECT AdvSPIRNo FROM SPIR WHERE SPIRID = ?"), {spirId});
    // An unknown SPIR and a stored Null give the same result, so the caller cannot tell them
    // apart.
    return rs.eof() ? QVariant() : rs.field(0);
}

QString SpirSupplierName(db::Database& db, qint32 spirId)
{
    const db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT Company.NAME FROM Company INNER JOIN Spir ON Company.COMPANYID = Spir.EquipmSuppl "
                       "WHERE Spir.SPIRID = ?"),
        {spirId});
    return rs.eof() ? QString() : NullToString(rs.field(0));
}

StockProposalForm ReadStockProposalForm(db::Database& db, qint32 spirId)
{
    const db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM StockProposFrm WHERE SPIRID = ?"), {spirId});
    StockProposalForm form;
    if (rs.eof())
        return form;
    // An existing row gives an entry for each listed column, Null values included, so an empty map
    // means that there is no row.
    for (const char* column : kFormColumns)
        form[QString::fromLatin1(column)] = rs.field(QString::fromLatin1(column));
    return form;
}

void SaveStockProposalForm(db::Database& db, db::Workspace& ws, qint32 spirId, const StockProposalForm& values)
{
    // The check, the lookup and the write share this transaction; an error on the way leaves
    // before commit.
    db::TransactionGuard transaction(ws);
    // The window shows a SPIR that another program may have deleted since.
    db::requireRows(db, QStringLiteral("SPIR"), QStringLiteral("SPIRID"), {spirId});
    const bool exists =
        !db.openRecordset(QStringLiteral("SELECT SPIRID FROM StockProposFrm WHERE SPIRID = ?"), {spirId}).eof();
    QStringList columns;
    QVariantList params;
    for (const char* column : kFormColumns) {
        // Only names in kFormColumns reach the SQL text. A key outside the list is ignored without
        // an error, so a new form field must be added to the list to be stored.
        const auto it = values.find(QString::fromLatin1(column));
        if (it == values.end())
            continue;
        columns.append(QLatin1Char('[') + QString::fromLatin1(column) + QLatin1Char(']'));
        params.append(it->second);
    }
    if (exists) {
        // Without a column the SET clause would be empty and the statement invalid, so the
        // existing row is left as it is.
        if (!columns.isEmpty()) {
            params.append(spirId);
            // The separator carries the placeholder of the column before it, and the last one
            // comes with the WHERE text. Status and Buyer give "[Status] = ?, [Buyer] = ? WHERE
            // SPIRID = ?", with spirId as the third value.
            db.execute(QStringLiteral("UPDATE StockProposFrm SET ") + columns.join(QStringLiteral(" = ?, ")) +
                           QStringLiteral(" = ? WHERE SPIRID = ?"),
                       params);
        }
    } else {
        // The key goes first in both lists to keep names and values paired. With no form columns
        // given, this still inserts a row that holds just the SPIRID.
        columns.prepend(QStringLiteral("[SPIRID]"));
        params.prepend(spirId);
        db.execute(QStringLiteral("INSERT INTO StockProposFrm (") + columns.join(QLatin1Char(',')) +
                       QStringLiteral(") VALUES (") + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                       QLatin1Char(')'),
                   params);
    }
    transaction.commit();
}

int MarkSpirLinesOrdered(db::Database& db, db::Workspace& ws, qint32 spirId, const QDate& date)
{
    db::TransactionGuard transaction(ws);
    db::Recordset lines = db.openRecordset(
        QStringLiteral("SELECT rowid, OrderQnty, Ordered FROM SpirSpare WHERE SPIRID = ? AND Ordered IS NULL"), {spirId});
    int marked = 0;
    for (; !lines.eof(); lines.moveNext()) {
        // The query has already left out dated lines, so a second run stamps only lines that are
        // still open.
        if (!IsLineToOrder(lines.field(1), lines.field(2)))
            continue;
        db.execute(QStringLiteral("UPDATE SpirSpare SET Ordered = ? WHERE rowid = ?"), {date, lines.field(0)});
        ++marked;
    }
    transaction.commit();
    return marked;
}

void MarkChosenLinesOrdered(db::Database& db, db::Workspace& ws, const QList<SpirPart>& lines, const QDate& date)
{
    for (const SpirPart& line : lines) {
        db::TransactionGuard transaction(ws);
        // Ordered is not tested here, so a line that already has a date gets the new one. A pair
        // without a stored line changes nothing and raises no error.
        db.execute(QStringLiteral("UPDATE SPIRSPARE SET [ORDERED] = ? WHERE ([SPAREPARTID] = ? AND [SPIRID] = ?)"),
                   {date, line.sparePartId, line.spirId});
        transaction.commit();
    }
}

QList<RequisitionLine> RequisitionLines(db::Database& db)
{
    // The inner joins demand a supplier record bound to the line's own SPIR, and its company.
    // OrigSpareManuf is joined with LEFT JOIN so that a part whose manufacturer is not listed
    // there stays in the result, with an empty supplier code.
    db::Recordset rs = db.openRecordset(QStringLiteral(
        "SELECT SparePart.SparePartID, SpirSpare.OrderQnty, SpirSpare.SPIRItemNo, SparePart.SpareDescr, "
        "SparePart.ManufactOrderNo, SparePart.AdvArtNo, SpirSpare.SpirID, SpirSpare.AdvInit, SpirSpare.AdvCom, "
        "SpirSpare.AdvNorm, OrigSpareManuf.SupplierCode AS OrigSuppCode "
        "FROM ((SparePart INNER JOIN (Company INNER JOIN (Spir INNER JOIN SpareSuppl ON Spir.SPIRID = "
        "SpareSuppl.SupplSPIRID) ON Company.COMPANYID = SpareSuppl.CompanyID) ON SparePart.SparePartID = "
        "SpareSuppl.SparePartID) INNER JOIN SpirSpare ON (Spir.SPIRID = SpirSpare.SpirID) AND "
        "(SparePart.SparePartID = SpirSpare.SparePartID)) LEFT JOIN OrigSpareManuf ON SparePart.Manufact = "
        "OrigSpareManuf.CompanyName WHERE SpirSpare.OrderQnty IS NOT NULL AND SpirSpare.Ordered IS NULL"));
    QList<RequisitionLine> lines;
    for (; !rs.eof(); rs.moveNext()) {
        // The quantity is kept as text, in the point form or, from older versions, the user's form; the
        // list shows it in the user's form.
        const std::optional<double> quantity = runtime::ReadStoredNumber(rs.field(QStringLiteral("OrderQnty")));
        // The SQL can test only for Null because the quantity is text; unreadable, zero and
        // negative quantities are dropped here.
        if (!quantity || *quantity <= 0)
            continue;
        RequisitionLine line;
        line.sparePartId = rs.field(QStringLiteral("SparePartID")).toInt();
        line.spirId = rs.field(QStringLiteral("SpirID")).toInt();
        line.itemNo = NullToString(rs.field(QStringLiteral("SPIRItemNo")));
        line.articleNo = NullToString(rs.field(QStringLiteral("AdvArtNo")));
        line.description = NullToString(rs.field(QStringLiteral("SpareDescr")));
        line.origSupplierCode = NullToString(rs.field(QStringLiteral("OrigSuppCode")));
        line.origPartNo = NullToString(rs.field(QStringLiteral("ManufactOrderNo")));
        line.orderQnty = runtime::CStr(*quantity);
        // One filled quantity is enough. The test is on text, so a stored "0" counts as filled
        // too.
        for (const char* q : {"AdvInit", "AdvCom", "AdvNorm"})
            line.advised = line.advised || !NullToString(rs.field(QString::fromLatin1(q))).isEmpty();
        lines.append(line);
    }
    return lines;
}

} // namespace quorvel
