#pragma once

#include "exchange/AdvisorImportRecords.h"
#include "exchange/AdvisorImportStore.h"
#include "exchange/ImportCompanies.h"
#include "exchange/ImportedSpir.h"
#include "exchange/SupplierImportRecords.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The steps of the advisor SPIR import over the SPIR groups of one file, in the order HandGroupLine
// hands them the lines of a group: the header, the client data, the SPIR record, then each part line;
// finishGroup() after the group's last line and startGroup() before the next group. A check that
// fails ends the run through ImportRun::stop; a refused statement raises db::Error into the run's
// error handling. The caller keeps each group in a transaction of its own.
namespace quorvel {

class AdvisorImportRun : public SpirImportSteps {
public:
    // In a multiple file overwriteAll overwrites every SPIR of the file that exists without a question.
    AdvisorImportRun(db::Database& database, ImportRun& run, bool multiple, bool overwriteAll);

    // An empty line of a multiple file: the next line begins a group.
    void startGroup();
    // Line 1: the header and its version; a refused file ends the run with its message.
    void readHeader(const QString& line);
    // Line 2: the client data.
    void readProject(const QString& line);
    // Line 3: the SPIR, its supplier and the SPIR row the group fills.
    void readSpir(const QString& line);
    // Each further line: a unit of an equipment, and the spare part used on it.
    void readPartLine(const QString& line, qint64 lineNo);
    // The end of a group: the units are linked to their parents, what an overwrite did not renew goes
    // and the history row is written.
    void finishGroup();

private:
    qint32 matchCompany(const advisor::ImportedCompany& company, ImportCompanyKind kind);
    void registerSupplierCode(const QString& code, const QString& fullName, const QString& abbrevName,
                              const QString& companyName);

    // --- The SPIR
    // The SPIR the group fills, asking where the user decides.
    SpirChoice chooseSpir(const ImportedSpirHeader& header);
    QString askPurchaseOrder(const QString& projectCode);
    void overwrite(ImportedSpirHeader& header, qint32 spirId) override;

    // --- A part line
    // The line's fields, its measure and currency as stored; a line that fails a check ends the run.
    advisor::AdvisorPartLine checkedPartLine(const QString& line, qint64 lineNo, AdvisorPartCodes& codes);
    QString importClassification(const advisor::AdvisorPartLine& l);
    qint32 importEquipment(const advisor::AdvisorPartLine& l, qint32 manufacturer, const QString& classifCode);
    void importObjectType(const advisor::AdvisorPartLine& l);
    // The spare part of the line: a known one brought up to the line, or a new one with its two
    // supplier records; its SPIR line and its use on the equipment.
    void importSparePart(const advisor::AdvisorPartLine& l, AdvisorPartCodes codes, qint32 equipId);
    QString registerCode(const QString& value, const QString& description, QStringList& codes, CodeList list);
    void report(const advisor::AdvisorPartLine& l, const QString& text, bool& duplicate);
    void addPart(const advisor::AdvisorPartLine& l, const AdvisorPartCodes& codes, qint32 supplier, qint32& partId,
                 qint32& supplierRecord, bool& duplicate);
    void updateKnownPart(const advisor::AdvisorPartLine& l, const AdvisorPartCodes& codes, qint32 partId,
                         qint32 supplierRecord);
    void importSpirLine(const advisor::AdvisorPartLine& l, qint32 partId, qint32 supplierRecord, bool duplicate);
    void importUsage(const advisor::AdvisorPartLine& l, qint32 equipId, qint32 partId, const QString& partIndicator);

    // The advisor's own statements of the lines, prepared once for the run.
    AdvisorImportStore m_advisorStore;
    const bool m_multiple;
    const bool m_overwriteAll;
    const QStringList m_currencies;
    const QStringList m_measures;
    const QStringList m_partIndicators;
    QStringList m_typeIndicators;
    QStringList m_materials;
    advisor::ImportVersion m_version = advisor::ImportVersion::V702;
    SupplierProjectRecord m_project;
    QString m_projectCode;
    QString m_revision;
    ImportCompanyLookup m_companies;
    // Per equipment id: what this run's last write stored in its compared columns (as the change lines
    // show the incoming values), their stored texts as read since, and all the values of its last update.
    struct EquipmentWrites {
        QStringList compared;
        std::optional<QStringList> texts;
        QStringList lastUpdate;
    };
    QHash<qint32, EquipmentWrites> m_equipmentWrites;
    SupplierCodeRegister m_supplierCodes;
    QSet<QString> m_reportedDescriptions;
};

} // namespace quorvel
