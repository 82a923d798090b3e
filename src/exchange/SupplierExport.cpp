/*
 * Writes one SPIR as a supplier exchange file and stores the matching history row under the same
 * transaction. ExportSupplierSpir sets up the temporary file and the write lock, and
 * SupplierFileWriter prints the header, project and SPIR records followed by one record for each
 * line row. The writer collects the history values while it prints, so history() is meaningful
 * only after write() has returned true. Parts and currency rates are loaded once before the lines,
 * and a part's price is converted when its first line needs it. A priced part without a usable
 * rate throws ExportStopped, which leaves file and history uncommitted.
 */
#include "exchange/SupplierExport.h"

#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "exchange/ExchangeFile.h"
#include "exchange/ExchangeStore.h"
#include "exchange/SupplierRecords.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/RequireRow.h"
#include "platform/db/RowReader.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/SafeWrite.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "tables/Tables.h"

#include <QFile>
#include <QHash>

#include <memory>
#include <optional>
#include <tuple>

namespace quorvel {

namespace {

// Stays 0 until SetExportSpirID is called and keeps its value after an export, so it has to be set
// again before another SPIR is exported.
qint32 exportSpirId = 0;

// What a part contributes to each of its lines, in field form.
struct PartData {
    // Filled from SpareDescr onwards; entries for columns before it stay empty.
    QString fields[part::Count]; // by part query column, text form
    QString itemNo;
    double price = 0;
    QString currency;
    // Kept as plain text beside its field form, for the message that partRate builds.
    QString description;
    // Mutable because the writer sees the loaded parts through a const map and still has to keep
    // the result for the part's later lines.
    mutable std::optional<ConvertedPrice> converted; // worked out for the first line of the part
};

// A stop the export reports with its own message.
struct ExportStopped {
    // Shown as it stands by ExportSupplierSpir, without the error number and wording that
    // ErrorMessageIn adds to other failures.
    QString message;
};

// Loads the parts keyed by id, so that setPartFields can look a part up for any line without
// another query.
QHash<qint32, PartData> loadParts(db::Database& database, qint32 spirId)
{
    QHash<qint32, PartData> parts;
    const std::unique_ptr<db::RowReader> rows = SupplierPartRows(database, spirId);
    while (rows->next()) {
        const qint32 id = runtime::CLng(rows->value(part::SparePartId));
        // The query may return a part on more than one row; the first row wins and later ones are
        // skipped.
        if (parts.contains(id))
            continue;
        PartData data;
        for (int column = part::SpareDescr; column < part::Count; ++column)
            data.fields[column] = TextField(rows->value(column));
        // These three replace the text form that the loop above has just stored, so this step has
        // to follow it.
        for (const int column : {part::SupplCom, part::SupplInit, part::SupplNorm})
            data.fields[column] = StoredNumberField(rows->value(column));
        data.itemNo = WholeNumberField(rows->value(part::SpirItemNo));
        const QVariant price = rows->value(part::SupplPrice);
        // A null price counts as 0, which later spares the part the rate lookup in setPartFields.
        data.price = IsNull(price) ? 0 : runtime::StoredDbl(price);
        data.currency = NullToString(rows->value(part::Currency));
        data.description = NullToString(rows->value(part::SpareDescr));
        parts.insert(id, std::move(data));
    }
    return parts;
}

// The rate per dollar of a part's currency; a missing, empty or zero rate stops the export.
double partRate(const QHash<QString, QVariant>& rates, const PartData& data, qint32 partId)
{
    // The lookup ignores the case of the part's currency: "usd" is searched as "USD". The keys of
    // the rates therefore have to be in upper case.
    const QVariant rate = rates.value(data.currency.toUpper());
    if (IsNull(rate) || runtime::StoredDbl(rate) == 0)
        throw ExportStopped{QStringLiteral("The export has been stopped: spare part '") + data.description +
                            QStringLiteral("' (id ") + QString::number(partId) + QStringLiteral(") has currency '") +
                            data.currency +
                            QStringLiteral("', which has no exchange rate (or a rate of 0) in the currency table.")};
    return runtime::StoredDbl(rate);
}

// Serves one export: write() first, then history(). It keeps references to the database and the
// input, so both have to outlive it.
class SupplierFileWriter {
public:
    // The date is taken once, so the SPIR record, the part lines and the history row agree even
    // when an export runs past midnight.
    SupplierFileWriter(db::Database& database, qint32 spirId, const SupplierExportInput& input)
        : m_db(database), m_spirId(spirId), m_input(input), m_today(QDate::currentDate())
    {
    }

    // Writes the file; false when the SPIR has no equipment.
    bool write(sys::TextFileWriter& file, QString& newRevision)
    {
        file.print(BuildHeaderRecord(SupplierFileVersion, SupplierFileBuild));

        const PlantEntries plant = HistoryPlant(m_db, m_spirId);
        // Until history() decodes them, the plant, project, company and remark texts are held here
        // in the form the file carries.
        m_history.plantNo = TextField(plant.plantNo);
        m_history.plant = TextField(plant.plant);
        m_history.project = EncodeText(m_input.projectName);
        m_history.operatingCompany = EncodeText(m_input.operatingCompany);
        // The list entry starts with the code, so "EUR Euro" gives "EUR".
        m_history.currency = runtime::Left(m_input.currencyChoice, 3);
        // A blank choice skips the lookup and leaves the rate at its initial value; a currency
        // without a stored rate gets 0.
        if (!runtime::Trim(m_history.currency).isEmpty()) {
            const QVariant rate = CurrencyRate(m_db, m_history.currency);
            m_history.exchangeRate = IsNull(rate) ? 0 : runtime::StoredDbl(rate);
        }
        m_currency = EncodeText(m_history.currency);
        // Has to be set before the lines are written, because setPartFields converts prices with
        // this adjustment and the rate above.
        m_history.priceAdjustment = runtime::CDbl(QVariant(m_input.priceAdjustment));
        m_history.remark = EncodeText(m_input.reason);
        // The record carries the rate in thousandths: 1.25 is passed as 1250.
        file.print(BuildProjectRecord(m_history.plantNo, m_history.plant, m_history.project, m_history.operatingCompany,
                                      m_history.exchangeRate * 1000, m_currency, m_history.remark,
                                      EncodeText(PurchaseOrderOf(m_db, m_spirId))));

        // Fetching the first row here tells whether there is any equipment before newRevision is
        // touched. On false the header and project records are already printed, and the caller
        // drops that file by never placing it.
        const std::unique_ptr<db::RowReader> lines = SupplierLineRows(m_db, m_spirId);
        if (!lines->next())
            return false;

        const db::Recordset spirRow = SupplierSpirRow(m_db, m_spirId);
        m_history.oldRevision = NullToString(spirRow.field(spir::LastRevision));
        // Given to the caller before the lines are written, so it may be set even when the export
        // fails later.
        newRevision = NewRevision(m_history.oldRevision);
        SpirRecordFields record;
        record[0] = TextField(spirRow.field(spir::FocalPointSuppl));
        record[1] = TextField(spirRow.field(spir::SupplRef));
        record[2] = TextField(spirRow.field(spir::SpirDescrip));
        record[3] = TextField(spirRow.field(spir::Remarks));
        record[4] = DateField(m_today);
        record[5] = newRevision;
        record[6] = QString::number(m_spirId);
        record[7] = WholeNumberField(spirRow.field(spir::SpareItems));
        // Nine consecutive columns starting at Company fill record[8] to record[16]; the loop
        // relies on the column constants being in that order.
        for (int i = 0; i < 9; ++i)
            record[8 + i] = TextField(spirRow.field(spir::Company + i));
        file.print(BuildSpirRecord(record));

        const QHash<qint32, PartData> parts = loadParts(m_db, m_spirId);
        const QHash<QString, QVariant> rates = CurrencyRates(m_db);
        const QString date = DateField(m_today);
        // One set of fields serves all lines: whatever a line does not set again keeps the value
        // of the line before.
        PartLineFields f;
        // Only what changes from one line to the next is read: the equipment's fields repeat on all
        // its lines, a link's on each unit's line.
        std::optional<qint64> equipment;
        // The link whose part fields are now in f; empty at the start of an equipment and after a
        // line without a link.
        std::optional<qint64> link;
        // A unit can come back under each link of the equipment, so its four texts are kept after
        // their first reading.
        QHash<qint64, std::array<QString, 4>> units; // the unit fields of the current equipment (-1: none)
        // The first row was already fetched by the check for equipment, so the loop body runs
        // before next() is called.
        do {
            const qint64 equipmentId = lines->integer(line::SpirEquipId);
            const std::optional<qint64> linkId =
                lines->isNull(line::LinkId) ? std::nullopt : std::optional(lines->integer(line::LinkId));
            // An empty optional differs from any id, so the first line always fills the equipment
            // fields.
            if (equipmentId != equipment) {
                equipment = equipmentId;
                // The link and the units belong to the previous equipment; without the reset the
                // new one could repeat their fields.
                link.reset();
                units.clear();
                f[0] = TextField(lines->value(line::EquipOrderRef));
                f[1] = TextOrZeroField(lines->value(line::NumberUnits));
                f[2] = TextField(lines->value(line::EquipType));
                f[3] = TextField(lines->value(line::EquipModel));
                f[4] = TextField(lines->value(line::PathToDoc));
                f[5] = TextField(lines->value(line::EquipManuf));
                f[32] = WholeNumberField(lines->value(line::SpirEquipId));
                f[33] = WholeNumberField(lines->value(line::ParentEquip));
                // Nine consecutive company columns fill f[34] to f[42].
                for (int i = 0; i < 9; ++i)
                    f[34 + i] = TextField(lines->value(line::EquipCompany + i));
                f[57] = FlagField(lines->value(line::BulkIndicator));
            }
            // Links 7, 7, 8 read the part fields on the first and third line. A line without a
            // link is read each time, as it has no id to compare.
            if (!linkId || linkId != link) {
                link = linkId;
                setPartFields(f, lines->value(line::SparePartId), parts, rates);
                f[25] = TextField(lines->value(line::NoPartsEquip));
                f[26] = TextField(lines->value(line::DrawNo));
                f[27] = TextField(lines->value(line::PosNo));
                f[54] = TextField(lines->value(line::UrlTechSpec));
                f[55] = TextField(lines->value(line::UrlManufDraw));
                f[56] = TextField(lines->value(line::UrlTechManual));
            }
            // The key -1 gathers the rows without a serial, so their texts too are read once for
            // each equipment.
            const qint64 unitKey = lines->isNull(line::SerialId) ? -1 : lines->integer(line::SerialId);
            auto unit = units.constFind(unitKey);
            if (unit == units.cend())
                unit = units.insert(unitKey, {TextField(lines->value(line::SerialNumber)),
                                              TextField(lines->value(line::TagNumber)),
                                              TextField(lines->value(line::SerialId)),
                                              TextField(lines->value(line::SerialParentId))});
            // Assigning one tie to the other copies the four kept texts into the separate fields.
            std::tie(f[6], f[7], f[58], f[59]) = std::tie((*unit)[0], (*unit)[1], (*unit)[2], (*unit)[3]);
            f[24] = date;
            file.print(BuildPartLineRecord(f));
        } while (lines->next());
        return true;
    }

    // The history row of this submission, as the file carries its values.
    SubmissionHistory history() const
    {
        // Works on a copy, so the writer's own values stay in field form. The currency and old
        // revision were never encoded and are left out of the decoding.
        SubmissionHistory stored = m_history;
        stored.date = m_today;
        for (QString* text :
             {&stored.remark, &stored.project, &stored.operatingCompany, &stored.plant, &stored.plantNo})
            *text = DecodeText(*text);
        return stored;
    }

private:
    void setPartFields(PartLineFields& f, const QVariant& partId, const QHash<qint32, PartData>& parts,
                       const QHash<QString, QVariant>& rates)
    {
        if (IsNull(partId)) {
            // The previous line's part must not show through, so its fields are emptied. Fields 17
            // and 31 are left out because they carry "0", and 24 to 27 because write() sets them
            // for this line afterwards.
            for (int i : {8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 28, 29, 30})
                f[i].clear();
            for (int i = 43; i <= 53; ++i)
                f[i].clear();
            f[17] = QStringLiteral("0");
            f[31] = QStringLiteral("0");
            return;
        }
        const qint32 id = runtime::CLng(partId);
        const auto found = parts.constFind(id);
        // A line naming a part that the part query did not return ends the export with the error
        // of a missing row, instead of writing a line with blank part fields.
        if (found == parts.constEnd())
            throw db::Error(db::err::NoCurrentRecord, QStringLiteral("No current record."));
        const PartData& data = *found;
        const QString* p = data.fields;
        f[8] = p[part::SpareDescr];
        f[9] = p[part::Manufact];
        f[10] = p[part::ManufactOrderNo];
        f[11] = p[part::Dimension];
        f[12] = p[part::Hazardous];
        f[13] = p[part::ShelfLife];
        f[14] = p[part::UserDef1];
        f[15] = p[part::UserDef2];
        f[16] = p[part::Measure];
        // A part used on three lines is converted on the first; the other two reuse the result.
        // That holds because the chosen currency, rate and adjustment do not change during a run.
        if (!data.converted) {
            // A part priced 0 never reaches partRate, so a missing currency or rate on an unpriced
            // part does not stop the export.
            const double rate = data.price * 1000 == 0 ? 0 : partRate(rates, data, id);
            data.converted = ConvertPrice(data.price, EncodeText(data.currency), rate, m_currency,
                                          m_history.exchangeRate, m_history.priceAdjustment.value_or(0));
        }
        const ConvertedPrice& price = *data.converted;
        f[17] = price.price;
        f[18] = p[part::SupplOrderNumb];
        f[19] = p[part::SupplSpareId];
        f[20] = p[part::SupplDelivTime];
        f[21] = p[part::LeadTime];
        f[22] = p[part::LeadTimeType];
        f[23] = price.currency;
        f[28] = p[part::SupplCom];
        f[29] = p[part::SupplInit];
        f[30] = p[part::SupplNorm];
        f[31] = data.itemNo;
        // Nine consecutive supplier columns fill f[43] to f[51], right before the two material
        // fields.
        for (int i = 0; i < 9; ++i)
            f[43 + i] = p[part::SupplierCompany + i];
        f[52] = p[part::Material];
        f[53] = p[part::SparePartMaterial];
    }

    db::Database& m_db;
    qint32 m_spirId;
    const SupplierExportInput& m_input;
    QDate m_today;
    SubmissionHistory m_history;
    QString m_currency; // the chosen currency in field form
};

} // namespace

void SetExportSpirID(qint32 id)
{
    exportSpirId = id;
}

qint32 ExportSpirID()
{
    return exportSpirId;
}

bool ExportSupplierSpir(db::Database& database, const QString& path, const SupplierExportInput& input,
                        QString& newRevision)
{
    ui::WaitCursor wait;
    bool exported = false;
    try {
        ReportErrorsWith(
            [&](int number, const QString& description) {
                // The hourglass goes before any message box shows.
                wait.normal();
                // A full disk gets no message here; the caller still receives false.
                if (number != runtime::Error::DiskFull)
                    ui::MsgBox(ErrorMessageIn(QStringLiteral("StartBatch"), number, description), ui::vbExclamation);
            },
            [&] {
                // Written beside the target; it takes the target's place with the history row.
                sys::SafeWrite safe(path);
                // Checked before the lock is taken, so a target that may not be replaced fails
                // without holding up other programs.
                sys::RefuseReadOnlyTarget(path);
                bool written = false;
                {
                    // The write lock is taken before the SPIR is read: a delete of the SPIR that another
                    // program commits while the export waits for it is seen here, and the file and the
                    // history row hold the SPIR as it is when they are stored.
                    db::Workspace workspace(database.shared_from_this());
                    db::TransactionGuard transaction(workspace);
                    // Fails here when the SPIR row is gone, before the file is created.
                    db::requireRows(database, QStringLiteral("SPIR"), QStringLiteral("SPIRID"), {exportSpirId});
                    SupplierFileWriter writer(database, exportSpirId, input);
                    sys::TextFileWriter file(safe.create());
                    written = writer.write(file, newRevision);
                    // The file is closed before it is moved into place.
                    file.close();
                    if (written) {
                        // The history row, the file's move and the commit come in this order so
                        // that a failure in any of them leaves the transaction uncommitted. When
                        // nothing was written all three are skipped.
                        WriteSubmissionHistory(database, exportSpirId, writer.history());
                        // Only read permissions are given, which makes the exported file
                        // read-only.
                        safe.place(QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
                        transaction.commit();
                    }
                }
                // The lock is let go before the message shows.
                if (!written) {
                    wait.normal();
                    ui::MsgBox(QStringLiteral("SPIR does not contain any spare parts or equipments, please add one"),
                               ui::vbInformation);
                    return;
                }
                // Comes after the database commit: until then the target can still be given back
                // what it held before.
                safe.commit();
                exported = true;
            });
    } catch (const ExportStopped& stop) {
        // By now the stop has unwound the transaction and the temporary file, so the lock is not
        // held while the message waits for the user.
        wait.normal();
        ui::MsgBox(stop.message, ui::vbInformation);
    }
    return exported;
}

} // namespace quorvel
