#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

struct PersonFields {
    QString name;
    QString department;
    QString phone;
    QString fax;
    QString email;
};

// The grid rows by name: the id, " ", then a blank before each of name, department, phone, fax, e-mail.
QStringList PersonGridItems(db::Database& db);
std::optional<PersonFields> ReadPerson(db::Database& db, qint32 id);
// Adds or (id not 0) writes a person, in one transaction; a refused statement raises db::Error after
// the rollback.
void SavePerson(db::Database& db, db::Workspace& wsp, qint32 id, const PersonFields& fields);
bool DeletePerson(db::Database& db, qint32 id);
// The words of the empty required fields, each followed by a line feed, from the top down; focus
// receives 1 name, 2 department, 3 telephone (0 none).
QString PersonFieldProblems(const PersonFields& fields, int& focus);

} // namespace quorvel
