/*
 * Moves serial numbers, tag numbers and functional locations between the database and workbooks.
 * The export writes the units of the chosen SPIRs, with headings in row 1 and a legend in row 2.
 * Both imports check the headings they need, start at row 3 and use the key in column 4 to find
 * the unit again. Each row is then read, checked, compared with the stored values, asked about if
 * needed and written. The serial and tag import also gathers the equipment of the units it meets
 * and recomputes their bulk indicators once all rows are done.
 */
#include "workbooks/SerialTagNumbers.h"

#include "app/CApplication.h"
#include "app/ImportRun.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WorkbookWriter.h"
#include "app/frmQuestionYesNoYestoAll.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WaitCursor.h"
#include "platform/xl/Workbook.h"
#include "records/Records.h"
#include "workbooks/SerialTagStore.h"
#include "workbooks/SparePartInformation.h"
#include "workbooks/WorkbooksLog.h"
#include "workbooks/frmExportSpirs.h"

#include <optional>

namespace quorvel {

namespace {

constexpr int kTagColumns = 8;
// This limit holds for the serial number and for the tag number alike.
constexpr int kMaxSerial = 30;
constexpr int kMaxLocation = 40;

// The imports compare these headings exactly. The length limits are part of the texts, so a
// changed limit needs both its constant and its heading changed, and sheets with the former
// heading then no longer pass.
const QString kKeyHeader = QStringLiteral("SerialID (DO NOT CHANGE)");
const QString kSerialHeader = QStringLiteral("Supplier Serial No (max 30 char)");
const QString kTagHeader = QStringLiteral("TAG No (max 30 char)");
const QString kLocationHeader = QStringLiteral("Functional Location (max 40 char)");

// Both pairs of values are shown even when only one of them differs, because a Yes writes both.
QString serialTagQuestion(const TagSheetRow& row, const StoredUnit& stored)
{
    const QString cr = QStringLiteral("\r");
    return QStringLiteral("The serial number and/or TAG No for the following unit has already a value in the database:") +
           cr + QStringLiteral("SPIR description : ") + row.spirText + cr + QStringLiteral("Equip description : ") +
           row.equipText + cr + QStringLiteral("Equip Model/Type : ") + row.modelText + cr + cr +
           QStringLiteral("Current value serial number : ") + stored.serial + cr +
           QStringLiteral("New value serial number     : ") + row.serial + cr + cr +
           QStringLiteral("Current value TAG number    : ") + stored.tag + cr +
           QStringLiteral("New value TAG number        : ") + row.tag + cr + cr +
           QStringLiteral("Overwrite the current values with the new values?");
}

QString locationQuestion(const TagSheetRow& row, const StoredUnitLocation& stored)
{
    const QString cr = QStringLiteral("\r");
    return QStringLiteral("The functional location for the following unit has already a value in the database:") + cr +
           QStringLiteral("SPIR description : ") + row.spirText + cr + QStringLiteral("Equip description : ") +
           row.equipText + cr + QStringLiteral("Equip Model/Type : ") + row.modelText + cr + cr +
           QStringLiteral("Serial number : ") + row.serial + cr + QStringLiteral("TAG number : ") + stored.tag + cr +
           cr + QStringLiteral("Current value TAG number          : ") + stored.tag + cr +
           QStringLiteral("New value TAG number              : ") + row.tag + cr + cr +
           QStringLiteral("Current value functional location : ") + stored.location + cr +
           QStringLiteral("New value functional location     : ") + row.location + cr + cr +
           QStringLiteral("Overwrite the current value with the new value?");
}

// Whether the row's values are to be written, asking when a stored value would be overwritten.
bool decideWrite(UnitChange change, OverwriteQuestion& overwrite, const QString& question)
{
    // The question opens for Ask alone; the other two cases are settled without the user.
    switch (change) {
    case UnitChange::Keep: return false;
    case UnitChange::Write: return true;
    case UnitChange::Ask: return overwrite.ask(question);
    }
    return false;
}

// The cell's text is reported as it was read, since there is no number to show.
void refuseNotNumeric(ImportRun& run, const TagSheetRow& read, const QString& r)
{
    run.refuse(QStringLiteral("Row ") + r + QStringLiteral(" in import file is corrupt (SerialID is not nummeric)"),
               ui::vbExclamation,
               {QStringLiteral("Serial in row ") + r + QStringLiteral(" is not nummeric (SerialID = ") + read.keyText +
                QLatin1Char(')')});
}

void refuseNotFound(ImportRun& run, qint32 key, const QString& r)
{
    const QString text = QStringLiteral("Serial in row ") + r + QStringLiteral(" not found in database (SerialID = ") +
                         QString::number(key) + QLatin1Char(')');
    run.refuse(text, ui::vbInformation, {text});
}

// The text is a reference and must outlive the heading; the file-level constants used for it do.
// The name serves only the messages.
struct Heading {
    int column;
    const QString& text;
    const char* name;
};

// A wrong heading ends the run before any row.
void checkHeadings(ImportRun& run, const xl::Worksheet& sheet, std::initializer_list<Heading> headings)
{
    for (const Heading& heading : headings) {
        if (CellText(sheet, 1, heading.column) != heading.text) {
            const QString name = QString::fromLatin1(heading.name);
            run.stop(QStringLiteral("Row 0 in import file is corrupt (") + name + QLatin1Char(')'), ui::vbExclamation,
                     {QStringLiteral("Column ") + name + QStringLiteral(" is corrupt")});
        }
    }
}

// One run of the serial and tag number import: each row read, checked, asked about and written in
// sheet order, each row whole; a refused row is told, logged and counted, and the run goes on.
class TagImport {
public:
    explicit TagImport(ImportRun& run) : m_run(run) {}

    // False at the first row without a key.
    bool importRow(const xl::Worksheet& sheet, qint32 row);
    const QList<qint32>& equipment() const { return m_equipment; }

private:
    // The current database is fetched anew on each call, and it must be open by then.
    static db::Database& database() { return *cdata().dbCurrent; }

    ImportRun& m_run;
    // Holds each equipment id once, in the order the rows lead to them.
    QList<qint32> m_equipment;
    // One object serves all rows, so what it keeps between questions lasts for this run and no
    // longer.
    OverwriteQuestion m_overwrite;
};

bool TagImport::importRow(const xl::Worksheet& sheet, qint32 row)
{
    // The number is shown before the row is read, so the empty row that ends the list is shown as
    // well. At row 10 with two refusals it is 7.
    m_run.showRead(row - 1 - m_run.refused());
    const TagSheetRow read = ReadTagSheetRow(sheet, row);
    if (read.keyText.isEmpty())
        return false;
    const QString r = QString::number(row);
    // A key text without a key means the cell is filled but not numeric. True is returned for this
    // and for the other refusals, because false would end the whole import.
    if (!read.key) {
        refuseNotNumeric(m_run, read, r);
        return true;
    }
    // This comes before the checks on the values, so the equipment of a row that is refused or has
    // no new values is recomputed too.
    AddEquip(*read.key, m_equipment);
    // Only a row with both values empty is left alone. If one is filled, the empty one is compared
    // like any other value: a stored tag "T1" against an empty cell leads to the question, and a
    // Yes writes the empty text.
    if (read.serial.isEmpty() && read.tag.isEmpty())
        return true;
    // Thirty characters pass and 31 are refused. One overlong value refuses the whole row, so the
    // other is not stored on its own.
    if (read.serial.size() > kMaxSerial || read.tag.size() > kMaxSerial) {
        m_run.refuse(
            QStringLiteral("Row ") + r + QStringLiteral(" has a serial number and/or TAG number with length > 30"),
            ui::vbInformation,
            {QStringLiteral("The serial number and/or TAG number in row ") + r + QStringLiteral(" has length > 30"),
             QStringLiteral("       (Supplier Serial = ") + read.serial + QStringLiteral(" and TAG Number = ") +
                 read.tag + QLatin1Char(')')});
        return true;
    }
    const std::optional<StoredUnit> stored = ReadUnit(database(), *read.key);
    if (!stored) {
        refuseNotFound(m_run, *read.key, r);
        return true;
    }
    // The question's text is built for every row that gets here, whether or not it is asked. Both
    // values go into one store call, so they are written together.
    if (decideWrite(CompareUnitValues({{stored->serial, read.serial}, {stored->tag, read.tag}}), m_overwrite,
                    serialTagQuestion(read, *stored)))
        m_run.store(row, [&] {
            WriteUnitSerialTag(database(), *read.key, CleanText(read.serial), CleanText(read.tag));
        });
    return true;
}

// One run of the functional-location import: as the serial and tag number import, over the tag number
// (F) and the functional location (G), each "-" when empty; the serial number (E) is only shown.
class LocationImport {
public:
    explicit LocationImport(ImportRun& run) : m_run(run) {}

    // False at the first row without a key.
    bool importRow(const xl::Worksheet& sheet, qint32 row);

private:
    ImportRun& m_run;
    OverwriteQuestion m_overwrite;
};

bool LocationImport::importRow(const xl::Worksheet& sheet, qint32 row)
{
    m_run.showRead(row - 1 - m_run.refused());
    TagSheetRow read = ReadTagSheetRow(sheet, row);
    if (read.keyText.isEmpty())
        return false;
    const QString r = QString::number(row);
    if (!read.key) {
        refuseNotNumeric(m_run, read, r);
        return true;
    }
    // The dash is a real value from here on: it is measured, compared and stored. An empty tag
    // cell against a stored "T1" becomes "-" and leads to the question, and a Yes then replaces
    // "T1" with "-".
    for (QString* value : {&read.tag, &read.location}) {
        if (value->isEmpty())
            *value = QStringLiteral("-");
    }
    const QString values = QStringLiteral("       (Supplier Serial = ") + read.serial +
                           QStringLiteral(" and TAG Number = ") + read.tag +
                           QStringLiteral(" and Functional Location = ") + read.location + QLatin1Char(')');
    // Faults are gathered instead of refused one by one, so that a row with an overlong tag and an
    // overlong location reports both.
    QList<std::pair<QString, QStringList>> faults;
    if (read.tag.size() > kMaxSerial)
        faults.append({QStringLiteral("Row ") + r + QStringLiteral(" has a TAG number with length > 30"),
                       {QStringLiteral("The TAG number in row ") + r + QStringLiteral(" has length > 30"), values}});
    if (read.location.size() > kMaxLocation)
        faults.append(
            {QStringLiteral("Row ") + r + QStringLiteral(" has a Functiona Location with length > 40"),
             {QStringLiteral("The Functional Location in row ") + r + QStringLiteral(" has length > 40"), values}});
    if (!faults.isEmpty()) {
        // Each fault is told; the row counts once.
        for (qsizetype i = 0; i + 1 < faults.size(); ++i)
            m_run.tell(faults[i].first, ui::vbInformation, faults[i].second);
        m_run.refuse(faults.last().first, ui::vbInformation, faults.last().second);
        return true;
    }
    db::Database& database = *cdata().dbCurrent;
    const std::optional<StoredUnitLocation> stored = ReadUnitLocation(database, *read.key);
    if (!stored) {
        refuseNotFound(m_run, *read.key, r);
        return true;
    }
    // A stored dash counts as no value, so a unit with "-" for both takes the new ones without a
    // question. If only one of them conflicts, a single Yes still writes both.
    if (decideWrite(CompareUnitValues({{stored->location, read.location}, {stored->tag, read.tag}}), m_overwrite,
                    locationQuestion(read, *stored)))
        m_run.store(row, [&] {
            WriteUnitTagLocation(database, *read.key, CleanText(read.tag), CleanText(read.location));
        });
    return true;
}

} // namespace

void StartExportTAGNumbers()
{
    ReportErrorsWith(ShowWriterFailure, [] {
        OverviewWindow* overview = LoadedOverview();
        // The check relies on the tree of the overview window: without a loaded window, or with an
        // empty tree, the export ends here and no query is made.
        ui::TreeView* tree = overview ? overview->SpirTreeView() : nullptr;
        if (!tree || tree->Count() == 0) {
            ui::MsgBox(QStringLiteral("No SPIR's in the database."), ui::vbOKOnly | ui::vbInformation);
            return;
        }
        const db::Recordset spirs = OpenProjectSpirs(*cdata().dbCurrent, cdata().strProjectCode);
        auto* window =
            ui::formInstance<frmExportSpirs>(QStringLiteral("frmExportSpirs"), [] { return new frmExportSpirs; });
        // The recordset is local to this block, so the window is given a clone. The collection and
        // the tag are both set before the window is activated.
        window->setSpirCollection(spirs.clone());
        window->strTAG = QStringLiteral("ExportTAGNumbers");
        ui::activateForm(window);
    });
    // Standing outside the block, this also runs after the early return above.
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
        // Without units the export ends quietly, with no workbook and no message.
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
        // The records already include the blank legend row, and the one added is the heading row:
        // 100 units make 101 records and need 102 sheet rows.
        if (records.size() + 1 > xl::kMaxRows) {
            wait.normal();
            ui::MsgBox(QStringLiteral("The export is to big. Please make a smaller selection."),
                       ui::vbOKOnly | ui::vbInformation);
            return;
        }
        RunWorkbookWriter([&](WorkbookWriter& writer) {
            writer.writeList(headers, records);
            xl::Worksheet& sheet = writer.sheet();
            // Row 2 was kept blank in the records and takes the legend here. Only columns 5 and 6,
            // the serial and tag numbers the import reads, are marked as open to change.
            for (int column = 1; column <= kTagColumns; ++column)
                SetChangeLegend(column, 2,
                                column == 5 || column == 6 ? QStringLiteral("Can be changed")
                                                           : QStringLiteral("Do not change"),
                                sheet);
            writer.fitColumns(kTagColumns);
            // The hidden columns stay in the sheet with their contents. Column 4 has to, because
            // the imports find the unit by it.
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
        // A key without a unit adds nothing here; the row's own lookup reports it later if the row
        // has values. The test for the id keeps the list free of duplicates when several units
        // belong to one equipment.
        const std::optional<StoredUnit> unit = ReadUnit(*cdata().dbCurrent, serialId);
        if (unit && !equipment.contains(unit->equipId))
            equipment.append(unit->equipId);
    });
}

void CheckBulk(const QList<qint32>& equipment)
{
    // The error frame encloses the whole loop, so an error at one equipment also ends the
    // recomputing of those after it.
    ReportErrorsIn("CheckBulk", [&] {
        for (const qint32 equipId : equipment)
            RecomputeBulkIndicator(*cdata().dbCurrent, equipId);
    });
}

TagSheetRow ReadTagSheetRow(const xl::Worksheet& sheet, qint32 row)
{
    TagSheetRow read;
    // The key column decides first. When it is empty the other fields stay unread, and the callers
    // take this as the end of the list.
    read.keyText = CellText(sheet, row, 4);
    if (read.keyText.isEmpty())
        return read;
    // For a text that is not numeric the key stays unset while its text is kept, which is how the
    // callers tell a bad key from the end of the list.
    if (runtime::IsNumeric(read.keyText))
        read.key = CellKey(sheet, row, 4);
    read.serial = CellText(sheet, row, 5);
    read.tag = CellText(sheet, row, 6);
    read.location = CellText(sheet, row, 7);
    read.spirText = CellText(sheet, row, 1);
    read.equipText = CellText(sheet, row, 2);
    read.modelText = CellText(sheet, row, 3);
    return read;
}

bool StartImportAdvisorSerialTAG(const QString& path)
{
    ImportRun run(ImportKind::SerialTag, ImportProgress::counting(QStringLiteral("Importing Serial- and TAGnumbers")),
                  ImportRun::errorIn("StartImportAdvisorSerialTAG"));
    run.run(path, [&] {
        const std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(path);
        const xl::Worksheet& sheet = book->worksheet(1);
        checkHeadings(run, sheet,
                      {{4, kKeyHeader, "SerialID"}, {5, kSerialHeader, "Supplier Serial"}, {6, kTagHeader, "TAG No"}});
        TagImport rows(run);
        // The loop has no body because importRow does the work and its result is the condition.
        // Rows 1 and 2 hold the headings and the legend.
        for (qint32 row = 3; rows.importRow(sheet, row); ++row) {
        }
        // Recomputing waits for the last row, so equipment with many units in the sheet is handled
        // once, with all their new numbers stored.
        CheckBulk(rows.equipment());
    });
    return run.succeeded();
}

UnitChange CompareUnitValues(std::initializer_list<std::pair<QString, QString>> storedAndNew)
{
    bool write = false;
    // One conflict settles the result whatever the other pairs say, so Ask returns at once, while
    // a free slot is only noted. Stored "-" with new "S2" gives Write, "S1" with "S1" gives Keep,
    // and adding a pair "T1" with "T2" to either gives Ask. An empty stored value gives Write even
    // if the new one is empty too.
    for (const auto& [stored, fresh] : storedAndNew) {
        if (stored.isEmpty() || stored == QLatin1String("-"))
            write = true;
        else if (stored != fresh)
            return UnitChange::Ask;
    }
    return write ? UnitChange::Write : UnitChange::Keep;
}

bool StartImportAdvisorFunctionalLocation(const QString& path)
{
    ImportRun run(ImportKind::FunctionalLocation,
                  ImportProgress::counting(QStringLiteral("Importing Functional Location")),
                  ImportRun::errorIn("StartImportAdvisorFunctionalLocation"));
    run.run(path, [&] {
        const std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(path);
        const xl::Worksheet& sheet = book->worksheet(1);
        checkHeadings(run, sheet, {{4, kKeyHeader, "SerialID"}, {7, kLocationHeader, "Functional Location"}});
        LocationImport rows(run);
        // As in the serial and tag import, the first row without a key ends the loop. No equipment
        // is gathered here, so no bulk indicator is recomputed.
        for (qint32 row = 3; rows.importRow(sheet, row); ++row) {
        }
    });
    return run.succeeded();
}

} // namespace quorvel
