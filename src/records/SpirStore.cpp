/*
 * Checks the input for a new SPIR, stores it and reads the lists and defaults offered for it.
 * Input goes through CheckSpirFields first, and the faults it collects become the text of
 * SpirFaultMessage. InsertSpir repeats none of those checks, so a caller has to stop on faults
 * before calling it. The functions after InsertSpir only read.
 */
#include "records/SpirStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "tables/Tables.h"

namespace quorvel {

namespace {

const QString IllegalPurchaseOrderChars = QStringLiteral("`~!@#$%^&*()+=:';{}][<>?,./|\\\"");

} // namespace

// Collects every fault instead of stopping at the first. A missing field's name goes in front of
// the text but at the end of the list: with remarks and description empty, the text has "SPIR
// description" above "Commercial conditions", while the list holds Remarks, then Description.
SpirFieldFaults CheckSpirFields(const NewSpirInput& input)
{
    SpirFieldFaults faults;
    // Held apart because fail() prepends, and these explanations must stand below all field names.
    QString tail;
    auto fail = [&](SpirField field, const QString& name) {
        faults.failing.append(field);
        faults.text.prepend(name + QLatin1Char('\n'));
    };

    if (input.purchaseOrder.isEmpty())
        fail(SpirField::PurchaseOrder, QStringLiteral("Client Eqpt.Purch.Order"));
    if (input.remarks.isEmpty())
        fail(SpirField::Remarks, QStringLiteral("Commercial conditions"));
    // At most one illegal character is reported, the first in the order of the constant, not of
    // the input: "12/34#" names "#".
    for (QChar c : IllegalPurchaseOrderChars) {
        if (input.purchaseOrder.contains(c)) {
            if (faults.failing.isEmpty() || faults.failing.last() != SpirField::PurchaseOrder)
                faults.failing.append(SpirField::PurchaseOrder);
            tail += QStringLiteral("Purchase Order contains illegal characters (") + c + QStringLiteral(")\n");
            break;
        }
    }
    if (CleanCode(input.purchaseOrder).size() < 5) {
        if (faults.failing.isEmpty() || faults.failing.last() != SpirField::PurchaseOrder)
            faults.failing.append(SpirField::PurchaseOrder);
        tail += QStringLiteral("Enter the Client Equipment Purchase Order no. (min. 5 characters)\n"
                               "If several SPIRs have the same Purchase Order no., the no. should read:\n"
                               "e.g. 12345678a, 12345678b, 12345678c etc.\n");
    }
    if (input.description.isEmpty())
        fail(SpirField::Description, QStringLiteral("SPIR description"));
    if (input.operatingCompany.isEmpty())
        fail(SpirField::OperatingCompany, QStringLiteral("Company name"));
    if (input.supplierRef.isEmpty())
        fail(SpirField::SupplierRef, QStringLiteral("Supplier ref."));
    if (input.focalPoint.isEmpty())
        fail(SpirField::FocalPoint, QStringLiteral("Focal point name"));
    // Cannot fail together with the check above, so the name is listed once; 20 characters pass,
    // 21 do not.
    if (input.focalPoint.size() > FocalPointMaxLength)
        fail(SpirField::FocalPoint, QStringLiteral("Focal point name"));
    if (input.supplierName.isEmpty())
        fail(SpirField::Supplier, QStringLiteral("Equipment supplier"));
    if (input.projectName.isEmpty())
        fail(SpirField::ProjectName, QStringLiteral("Project name"));

    faults.text += tail;
    return faults;
}

QString SpirFaultMessage(const SpirFieldFaults& faults)
{
    // The heading is added even to an empty text, so ok() has to be asked first.
    return QStringLiteral("The following field(s) are required: \n") + faults.text;
}

// commit() is the last step, so an exception from either insert or from the currency lookup leaves
// before it, and neither row stays.
bool InsertSpir(db::Database& database, db::Workspace& workspace, qint32 spirId, const QString& projectCode,
                const NewSpirInput& input, const QDate& submitted)
{
    if (spirId <= 0)
        return false;

    // Texts are bound with "|" as a blank.
    db::TransactionGuard transaction(workspace);
    database.execute(
        QStringLiteral("INSERT INTO SPIR ([SPIRID],[EquipmSuppl],[FocalPointSuppl],[SupplRef],[ProjectCode],"
                       "[SPIRDescrip],[Remarks],[SubmitDateSuppl],[PurchaseOrder]) VALUES (?,?,?,?,?,?,?,?,?)"),
        QVariantList{spirId, input.supplierId, SqlStoredText(input.focalPoint), SqlStoredText(input.supplierRef),
                     SqlStoredText(projectCode), SqlStoredText(input.description), SqlStoredText(input.remarks),
                     submitted, SqlStoredText(input.purchaseOrder)});

    // Columns, placeholders and parameters grow together through add(), which keeps their counts
    // equal. With only a plant given and no default currency, the statement is INSERT INTO
    // HISTSPIR ([SPIRID],[Hist_Plant]) values (?,?) with two parameters.
    QString columns = QStringLiteral("INSERT INTO HISTSPIR ([SPIRID]");
    QString values = QStringLiteral(") values (?");
    QVariantList params{spirId};
    auto add = [&](const QString& column, const QVariant& value) {
        columns += QStringLiteral(",[") + column + QLatin1Char(']');
        values += QStringLiteral(",?");
        params.append(value);
    };
    if (const std::optional<CurrencyAndRate> currency = DefaultCurrencyRate(database)) {
        add(QStringLiteral("Hist_Currency"), SqlStoredText(currency->isoCode));
        add(QStringLiteral("Hist_ExchangeRate"), currency->rate);
    }
    // An empty text leaves its column out, so the database applies the column's own default
    // instead of storing an empty string.
    auto optional = [&](const QString& column, const QString& text) {
        if (!text.isEmpty())
            add(column, SqlStoredText(text));
    };
    optional(QStringLiteral("Hist_Plant"), input.plant);
    optional(QStringLiteral("Hist_Plant_No"), input.plantNo);
    optional(QStringLiteral("Hist_Project"), input.projectName);
    optional(QStringLiteral("Hist_Oper_Company"), input.operatingCompany);
    database.execute(columns + values + QLatin1Char(')'), params);

    transaction.commit();
    return true;
}

// The sort key PurchaseOrder is not part of the result, so a caller that sorts the list otherwise
// cannot restore this order.
QList<SpirChoice> SpirChoices(db::Database& database)
{
    QList<SpirChoice> choices;
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SPIRID, SUPPLREF, SPIRdescrip FROM SPIR ORDER BY PurchaseOrder ASC"));
    for (; !rs.eof(); rs.moveNext())
        choices.append({rs.field(0).toInt(), NullToString(rs.field(1)), NullToString(rs.field(2))});
    return choices;
}

bool SpirStored(db::Database& database, qint32 spirId)
{
    return !database.openRecordset(QStringLiteral("SELECT SPIRID FROM SPIR WHERE SPIRID = ?"), {spirId}).eof();
}

std::optional<NewSpirDefaults> ReadNewSpirDefaults(db::Database& database)
{
    const db::Recordset defaults = database.openRecordset(QStringLiteral("SELECT * FROM Defaults"));
    if (defaults.eof())
        return std::nullopt;
    NewSpirDefaults result;
    const QVariant supplier = defaults.field(QStringLiteral("SupplierCompany"));
    if (!NullToString(supplier).isEmpty()) {
        // A default company that is not stored leaves supplierId unset, while the focal point is
        // still handed over.
        if (CompanyName(database, supplier))
            result.supplierId = supplier.toInt();
    }
    result.focalPoint = NullToString(defaults.field(QStringLiteral("FocalPointName")));
    return result;
}

std::optional<ProjectCaption> ProjectCaptionOf(db::Database& database, const QString& projectName)
{
    const db::Recordset project =
        database.openRecordset(QStringLiteral("SELECT * FROM PROJECT WHERE [PROJECTNAME] = ?"), {projectName});
    if (project.eof())
        return std::nullopt;
    // The name comes from the stored row, not from the argument, so the caption shows the stored
    // spelling.
    return ProjectCaption{NullToString(project.field(QStringLiteral("ProjectCode"))) + QStringLiteral(" - ") +
                              NullToString(project.field(QStringLiteral("ProjectName"))),
                          NullToString(project.field(QStringLiteral("Operating")))};
}

QStringList AdvisorNames(db::Database& database)
{
    QStringList names;
    db::Recordset rs = database.openRecordset(QStringLiteral("SELECT PERSONSNAME FROM PERSON ORDER BY PERSONSNAME"));
    for (; !rs.eof(); rs.moveNext())
        names.append(NullToString(rs.field(0)));
    return names;
}

} // namespace quorvel
