#pragma once

#include <QHash>
#include <QHashFunctions>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <optional>

// A company an exchange file names, found by its clean name and contact person or added.
namespace quorvel {

class ImportLog;
struct CompanyFields;

namespace db {
class Database;
}

// Which company of a line: the wording of its log lines and whether its candidates show their contact.
enum class ImportCompanyKind { SpirSupplier, EquipmentManufacturer, SparePartSupplier };

// The company with the clean name (cut to 30) and contact person of these values. None: one is added.
// More than one: the log names the candidates and one is added all the same. An added company is the
// one taken, so that every later line of the run finds the same one.
qint32 FindOrAddImportCompany(db::Database& database, const CompanyFields& company, ImportCompanyKind kind,
                              ImportLog& log);

// FindOrAddImportCompany for the lines of one run: a name and contact person that found exactly one
// company is answered from memory until the run adds a company (an added row can change any lookup).
// Only for a run in which nothing else adds, changes or removes companies.
class ImportCompanyLookup {
public:
    qint32 findOrAdd(db::Database& database, const CompanyFields& company, ImportCompanyKind kind, ImportLog& log);
    // MatchImportedCompany for the lines of one run, with the same memory: a company found without a
    // company entered without a contact person of its name is answered from memory until the run adds
    // or brings up to date a company.
    qint32 match(db::Database& database, const CompanyFields& company, ImportCompanyKind kind, ImportLog& log);

private:
    // The key of a lookup that may be kept: the clean name and the contact person; none for a Null
    // one (which matches no row).
    struct Key {
        QString cleanName;
        QString focalPoint;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.cleanName, key.focalPoint); }
    };
    static std::optional<Key> keyOf(const CompanyFields& company);

    QHash<Key, qint32> m_found;
};

// The advisor file's rule: a company of the clean name entered without a contact person becomes this
// one (that row alone takes every value); otherwise FindOrAddImportCompany.
qint32 MatchImportedCompany(db::Database& database, const CompanyFields& company, ImportCompanyKind kind,
                            ImportLog& log);

// The supplier codes of the manufacturer list that an import brings with their names.
class SupplierCodeRegister {
public:
    // Adds the code with its names to the manufacturer list (nothing without a code or an abbreviated
    // name). A code stored with other names keeps them; the log tells it once per code and full name.
    void registerCode(db::Database& database, ImportLog& log, const QString& code, const QString& fullName,
                      const QString& abbrevName, const QString& companyName);

private:
    QSet<QString> m_reported;
};

} // namespace quorvel
