/*
 * Finds the stored company that a file's line names, or adds it, and enters supplier codes in the
 * manufacturer list. Companies take one path: an optional match with a row that has no contact
 * person, then the search by clean name and contact person, then an insert. ImportCompanyLookup
 * puts a memory of unique hits in front of that path and empties it whenever the path changes a
 * company row. SupplierCodeRegister works apart from this and shares only the log.
 */
#include "exchange/ImportCompanies.h"

#include "app/ImportLog.h"
#include "app/TextHelpers.h"
#include "exchange/AdvisorExportStore.h"
#include "exchange/AdvisorImportStore.h"
#include "exchange/SupplierImportRecords.h"
#include "tables/Tables.h"

#include <optional>

namespace quorvel {

namespace {

// The one company of the name and contact person, or nullopt after logging the candidates and
// adding one (its id in `added`).
std::optional<qint32> findOrAdd(db::Database& database, const ImportCompany& c, ImportCompanyKind kind,
                                ImportLog& log, qint32& added)
{
    const QList<CompanyEntry> candidates = CompaniesByCleanNameAndFocalPoint(database, c.Name, c.FocalPoint);
    if (candidates.size() == 1)
        return candidates.first().id;
    if (!candidates.isEmpty()) {
        switch (kind) {
        case ImportCompanyKind::SpirSupplier:
            log.print(QStringLiteral("Spir supplier :") + c.Name +
                      QStringLiteral(" might be the same supplier company(s) below."));
            break;
        case ImportCompanyKind::EquipmentManufacturer:
            log.print(QStringLiteral("Equipment supplier :") + c.Name +
                      QStringLiteral(" might be the same as supplier company(s) below."));
            break;
        case ImportCompanyKind::SparePartSupplier:
            log.print(QStringLiteral("Spare part supplier ") + c.Name +
                      QStringLiteral(" might be the same as supplier company(s) below."));
            break;
        }
        // The candidates share the contact person the lookup asked for.
        for (const CompanyEntry& candidate : candidates) {
            switch (kind) {
            case ImportCompanyKind::SpirSupplier:
                log.print(QStringLiteral("Supplier ") + candidate.name + QStringLiteral(" FocalPoint: ") +
                          candidate.focalPoint);
                break;
            case ImportCompanyKind::EquipmentManufacturer:
                log.print(QStringLiteral("Supplier ") + candidate.name);
                break;
            case ImportCompanyKind::SparePartSupplier:
                log.print(QStringLiteral("Supplier ") + candidate.name + QStringLiteral("FocalPoint: ") +
                          candidate.focalPoint);
                break;
            }
        }
    }
    // The empty result means a new row, not a failure. Callers tell the two apart by it, as a
    // found id may be remembered while an added one makes the memory stale.
    added = AddCompany(database, c);
    return std::nullopt;
}

} // namespace

qint32 FindOrAddImportCompany(db::Database& database, const ImportCompany& c, ImportCompanyKind kind, ImportLog& log)
{
    qint32 added = 0;
    // value_or takes `added` by reference and reads it after the search has run, so a new company
    // gives its own id and not the 0 set above.
    return findOrAdd(database, c, kind, log, added).value_or(added);
}

std::optional<ImportCompanyLookup::Key> ImportCompanyLookup::keyOf(const CompanyFields& c)
{
    // Spellings with the same clean name share an entry. The contact person is compared exactly,
    // so a difference in case costs another query but cannot give a wrong id.
    const QString clean = CleanCode(c.Name, 30);
    if (clean.isNull() || c.FocalPoint.isNull())
        return std::nullopt;
    return Key{clean, c.FocalPoint};
}

qint32 ImportCompanyLookup::findOrAdd(db::Database& database, const ImportCompany& c, ImportCompanyKind kind,
                                      ImportLog& log)
{
    const std::optional<Key> key = keyOf(c);
    if (key) {
        if (const auto it = m_found.constFind(*key); it != m_found.constEnd())
            return *it;
    }
    qint32 added = 0;
    // The qualified name is needed because the member findOrAdd hides the file-local function.
    if (const std::optional<qint32> id = quorvel::findOrAdd(database, c, kind, log, added)) {
        if (key)
            m_found.insert(*key, *id);
        return *id;
    }
    // With the new row, a name that had one candidate may now have two. The new id is not kept
    // either, so the next line with this name asks the database again.
    m_found.clear();
    return added;
}

qint32 ImportCompanyLookup::match(db::Database& database, const CompanyFields& c, ImportCompanyKind kind,
                                  ImportLog& log)
{
    // A kept answer was found when no company of the name lacked a contact person; only a change of
    // the companies, which clears what is kept, can bring one.
    if (const std::optional<Key> key = keyOf(c); key && m_found.contains(*key))
        return m_found.value(*key);
    if (const std::optional<qint32> id = UpdateNoContactCompany(database, c)) {
        // The updated row took this line's name and contact person, so it may now be a second
        // candidate for a remembered key.
        m_found.clear();
        return *id;
    }
    return findOrAdd(database, c, kind, log);
}

} // namespace quorvel

namespace quorvel {

qint32 MatchImportedCompany(db::Database& database, const CompanyFields& company, ImportCompanyKind kind,
                            ImportLog& log)
{
    // This has to come before the search, which asks for the contact person and could miss the row
    // without one, adding a second row for the same company.
    if (const std::optional<qint32> id = UpdateNoContactCompany(database, company))
        return *id;
    return FindOrAddImportCompany(database, company, kind, log);
}

void SupplierCodeRegister::registerCode(db::Database& database, ImportLog& log, const QString& code,
                                        const QString& fullName, const QString& abbrevName,
                                        const QString& companyName)
{
    if (code.isEmpty() || abbrevName.isEmpty())
        return;
    const std::optional<ManufacturerNames> stored = ManufacturerListNames(database, code);
    if (!stored) {
        AddAbbrevNames(database, code, fullName, abbrevName);
        return;
    }
    // A Null name agrees with any.
    const bool conflict = (!IsNull(stored->full) && stored->full.toString() != fullName) ||
                          (!IsNull(stored->abbreviated) && stored->abbreviated.toString() != abbrevName);
    // The abbreviated name is not part of the entry: two conflicts that differ only in it give one
    // message.
    const QString entry = code + QStringLiteral(", ") + fullName;
    constexpr qsizetype MaxReported = 9999;
    // Agreeing names return before anything is stored, so they use up none of the limit. Once 9999
    // entries are held, further conflicts pass without a message.
    if (!conflict || m_reported.contains(entry) || m_reported.size() >= MaxReported)
        return;
    m_reported.insert(entry);
    log.print(QStringLiteral("Supplier Code ") + code +
              QStringLiteral(" already exists in the database, therefore supplier ") + fullName +
              QStringLiteral(" is not added to the database. The company ") + companyName +
              QStringLiteral(" is automatically linked to supplier ") + NullToString(stored->full) +
              QStringLiteral("."));
}

} // namespace quorvel
