#pragma once

#include "exchange/ImportCompanies.h"
#include "exchange/ImportedSpir.h"
#include "exchange/SupplierImportRecords.h"
#include "exchange/SupplierImportStore.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The steps of the supplier SPIR import over the lines of one file, in the order HandGroupLine hands
// them the lines: the header, the client data, the SPIR record, then each part line; finish() after
// the last line. A check that fails ends the run through ImportRun::stop (nothing of the file is kept);
// a refused statement raises db::Error into the run's error handling.
namespace quorvel {

class SupplierImportRun : public SpirImportSteps {
public:
    SupplierImportRun(db::Database& database, ImportRun& run);

    // Line 1: the header and its version; a refused file ends the run with its message.
    void readHeader(const QString& line);
    // Line 2: the client data.
    void readProject(const QString& line);
    // Line 3: the SPIR, its supplier and the SPIR row the run fills.
    void readSpir(const QString& line);
    // Each further line: an equipment and its unit, and the spare part used on it.
    void readPartLine(const QString& line, qint64 lineNo);
    // After the last line: what an overwrite did not renew goes, the units are counted and resolved,
    // the log takes its last line and the history row is written.
    void finish();

private:
    // --- The SPIR
    // The SPIR the file fills, asking where the user decides.
    SpirChoice chooseSpir(const ImportedSpirHeader& header);
    QString askPurchaseOrder(QString order, const QString& projectCode);
    void overwrite(ImportedSpirHeader& header, qint32 spirId) override;

    // --- A part line
    // The line's fields with its measure and currency as stored; a line that fails a check ends the run.
    SupplierPartLine checkedPartLine(const QString& line, qint64 lineNo);
    qint32 importEquipment(const SupplierPartLine& l, qint32 manufacturer);
    void importUnit(const SupplierPartLine& l, qint32 equipId);
    // The spare part of the line: a known one brought up to the line, or a new one with its two
    // supplier records; its SPIR line and its use on the equipment.
    void importSparePart(const SupplierPartLine& l, qint32 equipId);
    void addPart(const SupplierPartLine& l, qint32 supplier, qint32& partId, qint32& supplierRecord, bool& duplicate);
    void warn(const SupplierPartLine& l, const QString& text, bool& duplicate);
    void updateKnownPart(const SupplierPartLine& l, qint32 partId, qint32 supplierRecord, qint32 supplier);
    void importSpirLine(const SupplierPartLine& l, qint32 partId, qint32 supplierRecord, bool duplicate);
    void importUsage(const SupplierPartLine& l, qint32 equipId, qint32 partId);

    // The values an equipment update stores.
    struct EquipmentValues {
        qint32 manufacturer = 0;
        QVariant numberUnits;
        QString orderRef;
        QString type;
        QString model;
        QString pathToDoc;
        bool bulk = false;
        bool operator==(const EquipmentValues& other) const;
    };

    QDate m_today;
    const QStringList m_measures;
    const QStringList m_currencies;
    SupplierProjectRecord m_project;
    QString m_orgCurrency;
    QString m_revision;
    ImportCompanyLookup m_companies;
    // Per equipment id: its stored texts as last read, while no update of this run changed them, and
    // the values of this run's last update.
    QHash<qint32, StoredEquipmentTexts> m_equipmentTexts;
    QHash<qint32, EquipmentValues> m_equipmentUpdates;
};

} // namespace quorvel
