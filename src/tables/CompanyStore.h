#pragma once

#include "tables/Tables.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

// The rows of the company list in name order, each a tab-separated item: the id, an empty cell, then
// a blank followed by name, contact person, the three address lines, country, phone, fax and e-mail.
QStringList CompanyGridItems(db::Database& db);

// The record with this id, its texts trimmed (Null as empty text); none when it does not exist.
std::optional<CompanyFields> ReadCompany(db::Database& db, qint64 id);

// True when another record has the same clean name (CleanCode of the name) and contact person.
// excludeId names the record being edited; 0 for a new one.
bool CompanyDuplicateExists(db::Database& db, const CompanyFields& fields, qint64 excludeId);

// Adds the company, in one transaction. A refused statement raises db::Error after the rollback.
void InsertCompany(db::Database& db, db::Workspace& wsp, const CompanyFields& fields);
// Writes the company and, in the same transaction, its contact person into the SPIRs it supplies and
// into the defaults when it is the default company.
void UpdateCompany(db::Database& db, db::Workspace& wsp, qint64 id, const CompanyFields& fields);
// Deletes the company, without a transaction; false when it does not exist. A company other records
// refer to raises db::Error 3200.
bool DeleteCompany(db::Database& db, qint64 id);

bool AnyCompany(db::Database& db);
bool DefaultsMissing(db::Database& db);

// The fields the company editor checks before a save, from the top of the window down.
enum class CompanyField { None, Name, Address1, Country, Phone, FocalPoint, EMail };
// The words of the missing fields, each followed by a line feed, from the top of the window down;
// empty when every required field is filled. focus receives the topmost missing field.
QString CompanyFieldProblems(const CompanyFields& fields, CompanyField& focus);

// True for a character the phone and fax boxes accept: digits, "+", "-", "_", "/", "\", blank,
// brackets and control codes below 20.
bool PhoneKeyAllowed(int keyAscii);

// The eleven lines of the company export.
QStringList CompanyExportLines(const QString& abbreviatedName, const QString& supplierCode,
                               const CompanyFields& fields);
// Writes the lines to a new temporary file "QVL<hex>.tmp" in folder and returns its path. A folder
// that is empty or no file name raise runtime::Error -2147221404 with the reason.
QString WriteCompanyExport(const QString& folder, const QStringList& lines);

// The subject and note text of a mail to the company's contact person, naming SPIR spirId when that
// SPIR exists (0: none).
struct CompanyMail {
    QString subject;
    QString body;
};
CompanyMail CompanyMailText(db::Database& db, const QString& contact, qint32 spirId);
// The mailto: link that hands the message to the desktop's mail program.
QString CompanyMailLink(const QString& address, const CompanyMail& mail);

} // namespace quorvel
