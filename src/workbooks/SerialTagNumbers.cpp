#include "workbooks/SerialTagNumbers.h"

#include "app/CApplication.h"
#include "app/ImportLog.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WorkbookWriter.h"
#include "app/frmQuestionYesNoYestoAll.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WaitCursor.h"
#include "platform/xl/Workbook.h"
#include "records/Records.h"
#include "workbooks/CellText.h"
#include "workbooks/ImportProgress.h"
#include "workbooks/SerialTagStore.h"
#include "workbooks/SparePartInformation.h"
#include "workbooks/WorkbooksLog.h"
#include "workbooks/frmExportSpirs.h"

#include <QMap>
#include <QSet>
#include <optional>

namespace quorvel {

namespace {

constexpr int kTagColumns = 8;
constexpr int kMaxSerial = 30;

const QString kKeyHeader = QStringLiteral("SerialID (DO NOT CHANGE)");
const QString kSerialHeader = QStringLiteral("Supplier Serial No (max 30 char)");
const QString kTagHeader = QStringLiteral("TAG No (max 30 char)");

// A data row the import may write, kept until its SPIR is written.
struct TagRow {
    qint32 row = 0;
    qint32 key = 0;
    QString spirText, equipText, modelText; // A, B, C
    QString serial, tag;                    // E, F
    StoredUnit stored;
};

// "Yes", "No", "YesToAll" or "" (closed) for the question about one unit.
QString askOverwrite(const TagRow& row)
{
    const QString cr = QStringLiteral("\r");
    frmQuestionYesNoYestoAll question;
    question.strVraag =
        QStringLiteral("The serial number and/or TAG No for the following unit has already a value in the database:") +
        cr + QStringLiteral("SPIR description : ") + row.spirText + cr + QStringLiteral("Equip description : ") +
        row.equipText + cr + QStringLiteral("Equip Model/Type : ") + row.modelText + cr + cr +
        QStringLiteral("Current value serial number : ") + row.stored.serial + cr +
        QStringLiteral("New value serial number     : ") + row.serial + cr + cr +
        QStringLiteral("Current value TAG number    : ") + row.stored.tag + cr +
        QStringLiteral("New value TAG number        : ") + row.tag + cr + cr +
        QStringLiteral("Overwrite the current values with the new values?");
    ui::setMousePointer(ui::MousePointer::Default);
    question.exec();
    ui::setMousePointer(ui::MousePointer::Hourglass);
    return gstrQuestionAnswer;
}

// Whether the row's numbers are to be written, asking when a stored number would be overwritten.
bool decideWrite(const TagRow& row, bool& overwriteAll)
{
    bool differing = false;
    bool write = false;
    for (const auto& [stored, fresh] : {std::pair{row.stored.serial, row.serial}, std::pair{row.stored.tag, row.tag}}) {
        if (stored.isEmpty() || stored == QLatin1String("-"))
            write = true;
        else if (stored != fresh)
            differing = true;
    }
    if (!differing)
        return write;
    if (overwriteAll)
        return true;
    const QString answer = askOverwrite(row);
    if (answer == QLatin1String("YesToAll"))
        overwriteAll = true;
    return answer == QLatin1String("Yes") || answer == QLatin1String("YesToAll");
}

// One run of the serial and tag number import over a workbook's sheet: its headings are checked, its
// rows read into the units to write by SPIR, then each SPIR's units written in a transaction of their own.
class TagImport {
public:
    TagImport(const xl::Worksheet& sheet, ImportLog& log, ImportProgress& progress)
        : m_sheet(sheet), m_log(log), m_progress(progress)
    {
    }

    // False, with the message and the log line, when a heading is not the export's.
    bool headersValid();
    // Reads the data rows from row 3 to the first one without a key.
    void readRows();
    void writeRows();

    const QList<qint32>& equipment() const { return m_equipment; }
    // Whether a heading or a row was refused.
    bool failed() const { return m_failed; }

private:
    bool corrupt(const QString& message, const QString& column);
    // False at the first row without a key.
    bool readRow(qint32 row);
    void refuse(const QString& message, int icon, const QStringList& lines);
    void keep(const TagRow& unit, qint32 equipId);
    static db::Database& database() { return *cdata().dbCurrent; }

    const xl::Worksheet& m_sheet;
    ImportLog& m_log;
    ImportProgress& m_progress;
    bool m_failed = false;
    qint32 m_refused = 0;
    QList<qint32> m_equipment;
    // The rows to write by SPIR, the SPIRs in the order first met; a SPIR with a refused row is written
    // not at all.
    QList<qint32> m_spirOrder;
    QMap<qint32, QList<TagRow>> m_rowsOfSpir;
    QSet<qint32> m_refusedSpirs;
};

bool TagImport::corrupt(const QString& message, const QString& column)
{
    m_failed = true;
    ui::setMousePointer(ui::MousePointer::Default);
    ui::MsgBox(QStringLiteral("Row 0 in import file is corrupt (") + message + QLatin1Char(')'),
               ui::vbOKOnly | ui::vbExclamation);
    m_log.print(QStringLiteral("Column ") + column + QStringLiteral(" is corrupt"));
    return false;
}

bool TagImport::headersValid()
{
    if (CellText(m_sheet, 1, 4) != kKeyHeader)
        return corrupt(QStringLiteral("SerialID"), QStringLiteral("SerialID"));
    if (CellText(m_sheet, 1, 5) != kSerialHeader)
        return corrupt(QStringLiteral("Supplier Serial"), QStringLiteral("Supplier Serial"));
    if (CellText(m_sheet, 1, 6) != kTagHeader)
        return corrupt(QStringLiteral("TAG No"), QStringLiteral("TAG No"));
    return true;
}

void TagImport::readRows()
{
    for (qint32 row = 3; readRow(row); ++row) {
    }
}

void TagImport::refuse(const QString& message, int icon, const QStringList& lines)
{
    ui::setMousePointer(ui::MousePointer::Default);
    ui::MsgBox(message, ui::vbOKOnly | icon);
    ui::setMousePointer(ui::MousePointer::Hourglass);
    for (const QString& line : lines)
        m_log.print(line);
    m_progress.setRefused(++m_refused);
    m_failed = true;
}

void TagImport::keep(const TagRow& unit, qint32 equipId)
{
    const qint32 spir = SpirOfEquipment(database(), equipId).value_or(0);
    if (!m_rowsOfSpir.contains(spir))
        m_spirOrder << spir;
    m_rowsOfSpir[spir] << unit;
}

bool TagImport::readRow(qint32 row)
{
    m_progress.setRead(row - 1 - m_refused);
    const QString keyText = CellText(m_sheet, row, 4);
    if (keyText.isEmpty())
        return false;
    const QString r = QString::number(row);
    if (!runtime::IsNumeric(keyText)) {
        refuse(QStringLiteral("Row ") + r + QStringLiteral(" in import file is corrupt (SerialID is not nummeric)"),
               ui::vbExclamation,
               {QStringLiteral("Serial in row ") + r + QStringLiteral(" is not nummeric (SerialID = ") + keyText +
                QLatin1Char(')')});
        return true;
    }
    TagRow unit;
    unit.row = row;
    unit.key = runtime::CLng(runtime::Val(keyText));
    AddEquip(unit.key, m_equipment);
    unit.serial = CellText(m_sheet, row, 5);
    unit.tag = CellText(m_sheet, row, 6);
    if (unit.serial.isEmpty() && unit.tag.isEmpty())
        return true;
    const std::optional<StoredUnit> stored = ReadUnit(database(), unit.key);
    if (unit.serial.size() > kMaxSerial || unit.tag.size() > kMaxSerial) {
        refuse(QStringLiteral("Row ") + r + QStringLiteral(" has a serial number and/or TAG number with length > 30"),
               ui::vbInformation,
               {QStringLiteral("The serial number and/or TAG number in row ") + r + QStringLiteral(" has length > 30"),
                QStringLiteral("       (Supplier Serial = ") + unit.serial + QStringLiteral(" and TAG Number = ") +
                    unit.tag + QLatin1Char(')')});
        if (stored) {
            if (const std::optional<qint32> spir = SpirOfEquipment(database(), stored->equipId))
                m_refusedSpirs.insert(*spir);
        }
        return true;
    }
    if (!stored) {
        const QString text = QStringLiteral("Serial in row ") + r +
                             QStringLiteral(" not found in database (SerialID = ") + QString::number(unit.key) +
                             QLatin1Char(')');
        refuse(text, ui::vbInformation, {text});
        return true;
    }
    unit.stored = *stored;
    unit.spirText = CellText(m_sheet, row, 1);
    unit.equipText = CellText(m_sheet, row, 2);
    unit.modelText = CellText(m_sheet, row, 3);
    keep(unit, stored->equipId);
    return true;
}

void TagImport::writeRows()
{
    bool overwriteAll = false;
    for (const qint32 spir : m_spirOrder) {
        if (m_refusedSpirs.contains(spir))
            continue;
        db::TransactionGuard transaction(*cdata().wspCurrent);
        for (const TagRow& unit : m_rowsOfSpir.value(spir)) {
            if (decideWrite(unit, overwriteAll))
                WriteUnitSerialTag(database(), unit.key, CleanText(unit.serial), CleanText(unit.tag));
        }
        transaction.commit();
    }
}

} // namespace

void StartExportTAGNumbers()
{
    ReportErrorsWith(ShowWriterFailure, [] {
        OverviewWindow* overview = LoadedOverview();
        ui::TreeView* tree = overview ? overview->SpirTreeView() : nullptr;
        if (!tree || tree->Count() == 0) {
            ui::MsgBox(QStringLiteral("No SPIR's in the database."), ui::vbOKOnly | ui::vbInformation);
            return;
        }
        const db::Recordset spirs = OpenProjectSpirs(*cdata().dbCurrent, cdata().strProjectCode);
        auto* window =
            ui::formInstance<frmExportSpirs>(QStringLiteral("frmExportSpirs"), [] { return new frmExportSpirs; });
        window->setSpirCollection(spirs.clone());
        window->strTAG = QStringLiteral("ExportTAGNumbers");
        ui::activateForm(window);
    });
    ui::setMousePointer(ui::MousePointer::Default);
}

void ExportTAGNumbers(const QStringList& spirIds)
{
    ReportErrorsWith(ShowWriterFailure, [&] {
        ui::WaitCursor wait;
        QList<qint32> ids;
        for (const QString& id : spirIds)
            ids << runtime::CLng(runtime::Val(id));
        db::Recordset units = OpenSerialTagUnits(*cdata().dbCurrent, ids);
        if (units.eof())
            return;
        QStringList headers;
        for (int i = 0; i < kTagColumns; ++i)
            headers << units.fieldName(i);
        // Row 2 stays free for the legend.
        xl::Table records{QList<QVariant>(kTagColumns)};
        for (; !units.eof(); units.moveNext()) {
            QList<QVariant> row;
            for (int i = 0; i < kTagColumns; ++i)
                row << units.field(i);
            records << row;
        }
        if (records.size() + 1 > xl::kMaxRows) {
            wait.normal();
            ui::MsgBox(QStringLiteral("The export is to big. Please make a smaller selection."),
                       ui::vbOKOnly | ui::vbInformation);
            return;
        }
        RunWorkbookWriter([&](WorkbookWriter& writer) {
            writer.writeList(headers, records);
            xl::Worksheet& sheet = writer.sheet();
            for (int column = 1; column <= kTagColumns; ++column)
                SetChangeLegend(column, 2,
                                column == 5 || column == 6 ? QStringLiteral("Can be changed")
                                                           : QStringLiteral("Do not change"),
                                sheet);
            writer.fitColumns(kTagColumns);
            sheet.columns(4).setHidden(true);
            sheet.columns(7).setHidden(true);
            wait.normal();
            writer.exportEnding(QStringLiteral("Tagnumbers_"));
        });
    });
}

void AddEquip(qint32 serialId, QList<qint32>& equipment)
{
    ReportErrorsIn("AddEquip", [&] {
        const std::optional<StoredUnit> unit = ReadUnit(*cdata().dbCurrent, serialId);
        if (unit && !equipment.contains(unit->equipId))
            equipment.append(unit->equipId);
    });
}

void CheckBulk(const QList<qint32>& equipment)
{
    ReportErrorsIn("CheckBulk", [&] {
        for (const qint32 equipId : equipment)
            RecomputeBulkIndicator(*cdata().dbCurrent, equipId);
    });
}

bool StartImportAdvisorSerialTAG(const QString& path)
{
    ImportProgress progress(QStringLiteral("Importing Serial- and TAGnumbers"));
    std::optional<ImportLog> log;
    bool result = true;
    const auto unexpected = [&](int number, const QString& description) {
        result = false;
        const QString text = ErrorMessageIn(QStringLiteral("StartImportAdvisorSerialTAG"), number, description);
        ui::setMousePointer(ui::MousePointer::Default);
        ui::MsgBox(text, ui::vbOKOnly | ui::vbCritical);
        if (log)
            IgnoreErrors(lcWorkbooks(), [&] { log->print(text); });
    };
    ReportErrorsWith(unexpected, [&] {
        RecordLastImportLog(ImportLog::pathFor(path));
        log.emplace(path, ImportKind::SerialTag);
        std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(path);
        TagImport run(book->worksheet(1), *log, progress);
        if (run.headersValid()) {
            run.readRows();
            run.writeRows();
            CheckBulk(run.equipment());
        }
        if (run.failed())
            result = false;
    });
    if (log)
        IgnoreErrors(lcWorkbooks(), [&] { log->close(); });
    ui::setMousePointer(ui::MousePointer::Default);
    return result;
}

} // namespace quorvel
