#pragma once

#include <QtGlobal>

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

} // namespace quorvel
