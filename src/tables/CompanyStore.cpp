/*
 * Lists, reads, checks, writes and deletes company records, and builds the export file and the
 * mail link for one company. InsertCompany and UpdateCompany run neither CompanyFieldProblems nor
 * CompanyDuplicateExists, so a caller that wants those checks makes them first. Both derive the
 * clean name afresh from the name at each write, and the duplicate check relies on that stored
 * column. No state is kept between calls.
 */
#include "tables/CompanyStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Error.h"
#include "platform/sys/TextFile.h"
#include "platform/sys/WorkFolder.h"

#include <QUrl>

namespace quorvel {

namespace {

QString text(const db::Recordset& rs, const char* field)
{
    return NullToString(rs.field(QString::fromLatin1(field)));
}

// The nine texts in the order of the columns Name to EMail, as the program stores texts.
QVariantList storedValues(const CompanyFields& f)
{
    // InsertCompany and UpdateCompany bind these values by position and append the clean name as
    // the tenth. A field moved here alone would land in the wrong column.
    QVariantList values;
    for (const QString* field :
         {&f.Name, &f.Address1, &f.Address2, &f.Address3, &f.Country, &f.Phone, &f.Fax, &f.FocalPoint, &f.EMail})
        values << SqlStoredText(*field);
    return values;
}

// The automation object-error base plus 100, with which the export reports a missing temporary folder
// or file name.
constexpr int kExportError = -2147221404;

} // namespace

QStringList CompanyGridItems(db::Database& db)
{
    QStringList items;
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM Company ORDER BY NAME ASC"));
    for (; !rs.eof(); rs.moveNext()) {
        // The id stays without the blank that precedes the later texts. A Null column still yields
        // a cell holding just the blank, so each row has eleven cells.
        QStringList cells{text(rs, "COMPANYID"), QString()};
        for (const char* field :
             {"Name", "FocalPoint", "Address1", "Address2", "Address3", "Country", "Phone", "Fax", "EMail"})
            cells << QStringLiteral(" ") + text(rs, field);
        items << cells.join(QLatin1Char('\t'));
    }
    return items;
}

std::optional<CompanyFields> ReadCompany(db::Database& db, qint64 id)
{
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [Company] WHERE [CompanyID] = ?"), {id});
    if (rs.eof())
        return std::nullopt;
    auto trimmed = [&](const char* field) { return text(rs, field).trimmed(); };
    return CompanyFields{trimmed("Name"),     trimmed("Address1"),   trimmed("Address2"),
                         trimmed("Address3"), trimmed("Country"),    trimmed("Phone"),
                         trimmed("Fax"),      trimmed("FocalPoint"), trimmed("EMail")};
}

bool CompanyDuplicateExists(db::Database& db, const CompanyFields& fields, qint64 excludeId)
{
    // Names that CleanCode reduces to the same text count as one company. Both values pass through
    // SqlStoredText just as they do on writing, so like is compared with like.
    QString sql = QStringLiteral("SELECT Distinct CompanyID,Name FROM COMPANY WHERE CleanName = ? and Focalpoint = ?");
    QVariantList params{SqlStoredText(CleanCode(fields.Name)), SqlStoredText(fields.FocalPoint)};
    // Without this condition a record being edited would find itself and be reported as its own
    // duplicate.
    if (excludeId != 0) {
        sql += QStringLiteral(" AND COMPANYID <> ?");
        params << excludeId;
    }
    return !db.openRecordset(sql, params).eof();
}

void InsertCompany(db::Database& db, db::Workspace& wsp, const CompanyFields& f)
{
    QVariantList values = storedValues(f);
    values << SqlStoredText(CleanCode(f.Name));
    // If the statement throws, the guard goes out of scope without a commit and the insert is
    // rolled back.
    db::TransactionGuard transaction(wsp);
    db.execute(QStringLiteral("INSERT INTO COMPANY ([Name],[Address1],[Address2],[Address3],[Country],"
                              "[Phone],[Fax],[FocalPoint],[EMail],[CleanName]) VALUES (?,?,?,?,?,?,?,?,?,?)"),
               values);
    transaction.commit();
}

void UpdateCompany(db::Database& db, db::Workspace& wsp, qint64 id, const CompanyFields& f)
{
    QVariantList values = storedValues(f);
    // Parameters ten and eleven: the clean name made from the new name, then the id for the WHERE
    // clause.
    values << SqlStoredText(CleanCode(f.Name)) << id;
    const QVariant focalPoint = SqlStoredText(f.FocalPoint);
    db::TransactionGuard transaction(wsp);
    db.execute(QStringLiteral("UPDATE COMPANY SET  [NAME] = ?,[ADDRESS1] = ?,[ADDRESS2] = ?,[ADDRESS3] = ?,"
                              "[COUNTRY] = ?,[PHONE] = ?,[FAX] = ?,[FOCALPOINT] = ?,[EMAIL] = ?,[CleanName] = ? "
                              "WHERE [COMPANYID] = ?"),
               values);
    // SPIR and DEFAULTS hold their own copies of the contact person, so both are rewritten here.
    // The shared transaction keeps the copies from differing after a failed statement. A company
    // that neither table refers to simply matches no rows.
    db.execute(QStringLiteral("Update SPIR set FocalPointSuppl = ? where EquipmSuppl = ?"), {focalPoint, id});
    db.execute(QStringLiteral("Update DEFAULTS set FocalPointName = ? where SupplierCompany = ?"), {focalPoint, id});
    transaction.commit();
}

bool DeleteCompany(db::Database& db, qint64 id)
{
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [Company] WHERE [CompanyID] = ?"), {id});
    if (rs.eof())
        return false;
    rs.remove();
    return true;
}

bool AnyCompany(db::Database& db)
{
    return !db.openRecordset(QStringLiteral("Select companyid from company")).eof();
}

bool DefaultsMissing(db::Database& db)
{
    return db.openRecordset(QStringLiteral("Defaults")).eof();
}

QString CompanyFieldProblems(const CompanyFields& f, CompanyField& focus)
{
    QString list;
    focus = CompanyField::None;
    auto check = [&](bool missing, const char* word, CompanyField field) {
        if (!missing)
            return;
        // Each word is put in front and the focus overwritten, so the last failing check wins.
        // With Name and Phone empty, Phone is noted first and Name after it: the list becomes
        // "Name\nPhone\n" and the focus is Name.
        list = QString::fromLatin1(word) + QLatin1Char('\n') + list;
        focus = field;
    };
    // From the bottom of the window up, so the list reads from the top down.
    check(f.EMail.trimmed().isEmpty(), "E-mail", CompanyField::EMail);
    check(f.FocalPoint.trimmed().isEmpty(), "FocalPoint", CompanyField::FocalPoint);
    check(f.Phone.trimmed().isEmpty(), "Phone", CompanyField::Phone);
    check(f.Country.trimmed().isEmpty(), "Country", CompanyField::Country);
    check(f.Address1.isEmpty(), "Address", CompanyField::Address1);
    check(f.Name.trimmed().isEmpty(), "Name", CompanyField::Name);
    return list;
}

bool PhoneKeyAllowed(int keyAscii)
{
    // Codes below 20 (decimal) include Backspace (8) and Tab (9), which must get through for the
    // box to stay usable.
    if (keyAscii < 20)
        return true;
    if (keyAscii >= '0' && keyAscii <= '9')
        return true;
    return QStringLiteral("+-_/\\ ()").contains(QChar(keyAscii));
}

QStringList CompanyExportLines(const QString& abbreviatedName, const QString& supplierCode, const CompanyFields& f)
{
    return {abbreviatedName, supplierCode, f.Name, f.Address1,   f.Address2, f.Address3,
            f.Country,       f.Phone,      f.Fax,  f.FocalPoint, f.EMail};
}

QString WriteCompanyExport(const QString& folder, const QStringList& lines)
{
    if (folder.isEmpty())
        throw runtime::Error(kExportError, QStringLiteral("Unable to find path to temporary directory"));
    const QString path = sys::makeTempFileName(folder, QStringLiteral("QVL"));
    if (path.isEmpty())
        throw runtime::Error(kExportError, QStringLiteral("Unable to open temporary file"));
    sys::TextFileWriter file(path);
    for (const QString& line : lines)
        file.print(line);
    // Closed before the path is returned, so the caller gets a finished file. It stays in the
    // folder; nothing here deletes it.
    file.close();
    return path;
}

CompanyMail CompanyMailText(db::Database& db, const QString& contact, qint32 spirId)
{
    CompanyMail mail{contact, QString()};
    // Without an existing SPIR the subject stays the bare contact and the body empty, and
    // CompanyMailLink then leaves out the body part.
    if (spirId <= 0)
        return mail;
    db::Recordset rs = db.openRecordset(
        QStringLiteral("Select SPIRdescrip, Supplref, PurchaseOrder from SPIR where SPIRID = ?"), {spirId});
    if (rs.eof())
        return mail;
    mail.subject += QStringLiteral(" - Quorvel: ") + text(rs, "SPIRdescrip");
    mail.body = QStringLiteral("Suppl. SPIR Ref.: ") + text(rs, "Supplref") + QStringLiteral("\r\n") +
                QStringLiteral("Eqpt.Purch.Order: ") + text(rs, "PurchaseOrder");
    return mail;
}

QString CompanyMailLink(const QString& address, const CompanyMail& mail)
{
    auto encoded = [](const QString& text, const QByteArray& keep = {}) {
        // Encoding keeps a "&" or "?" inside a text from being read as link syntax: "A & B"
        // becomes "A%20%26%20B", and the line break in the body becomes "%0D%0A". The result is
        // pure ASCII, so fromLatin1 loses nothing.
        return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
    };
    QString link =
        QStringLiteral("mailto:") + encoded(address, "@") + QStringLiteral("?subject=") + encoded(mail.subject);
    if (!mail.body.isEmpty())
        link += QStringLiteral("&body=") + encoded(mail.body);
    return link;
}

} // namespace quorvel
