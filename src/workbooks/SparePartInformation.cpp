/*
 * Exports the part lines of one SPIR to a workbook and reads an edited copy back into the
 * database. The export puts headers in row 1, a legend in row 2 and parts from row 3 on, and hides
 * columns as the chosen column set says. The import checks the two key headers, then reads, checks
 * and stores row after row until a key cell is empty. Both directions share the column constants,
 * so moving a column means changing the query, the flag table and the constants together. An
 * ImportRun carries the log and the refusals through the import.
 */
#include "workbooks/SparePartInformation.h"

#include "app/CApplication.h"
#include "app/ImportRun.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WorkbookWriter.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "platform/xl/Workbook.h"
#include "workbooks/ExportSpSetsStore.h"
#include "workbooks/SparePartInformationStore.h"
#include "workbooks/WorkbooksLog.h"


namespace quorvel {

namespace {

const QString kDoNotChange = QStringLiteral("Do not change");
const QString kCanBeChanged = QStringLiteral("Can be changed");

// A Switch field hides its columns when its value is 0 and shows them otherwise; a Hiding field
// hides them whatever its value.
enum class FlagKind { Switch, Hiding };

// One field can govern two columns, as SupplDelivTime does with 25 and 26, so that both are hidden
// or shown together.
struct SetFlag {
    const char* name;
    FlagKind kind;
    int columns[2]; // 1-based; 0 for none
};

// The fields of a column set, matched exactly as the table spells them, and the columns each governs.
const SetFlag kSetFlags[] = {
    {"SPIRItemNo", FlagKind::Switch, {2, 0}},         {"TypeIndicator", FlagKind::Switch, {3, 0}},
    {"SupplRef", FlagKind::Switch, {4, 0}},           {"SPIRDescrip", FlagKind::Switch, {5, 0}},
    {"SpareDescr", FlagKind::Switch, {7, 0}},         {"SupplOrderNumb", FlagKind::Switch, {8, 0}},
    {"SupplOrderName", FlagKind::Hiding, {9, 0}},     {"SupplOrderCode", FlagKind::Hiding, {10, 0}},
    {"ManufactOrderNo", FlagKind::Switch, {11, 0}},   {"Manufact", FlagKind::Switch, {12, 0}},
    {"ManufactCode", FlagKind::Hiding, {13, 0}},      {"dimension", FlagKind::Switch, {14, 0}},
    {"sparepartmaterial", FlagKind::Switch, {15, 0}}, {"hazardous", FlagKind::Switch, {16, 0}},
    {"ShelfLife", FlagKind::Switch, {17, 0}},         {"userdef1", FlagKind::Switch, {18, 0}},
    {"userdef2", FlagKind::Hiding, {19, 0}},          {"AdvArtNo", FlagKind::Hiding, {20, 0}},
    {"Material", FlagKind::Hiding, {22, 0}},          {"SupplPrice", FlagKind::Switch, {23, 0}},
    {"Currency", FlagKind::Switch, {24, 0}},          {"SupplDelivTime", FlagKind::Switch, {25, 26}},
    {"SupplCom", FlagKind::Switch, {27, 0}},          {"SupplInit", FlagKind::Switch, {28, 0}},
    {"SupplNorm", FlagKind::Switch, {29, 0}},         {"AdvCom", FlagKind::Hiding, {30, 0}},
    {"AdvInit", FlagKind::Hiding, {31, 0}},           {"AdvNorm", FlagKind::Hiding, {32, 0}},
    {"OrderQnty", FlagKind::Hiding, {33, 0}},         {"MinimalStock", FlagKind::Hiding, {34, 0}},
    {"EmergencyStock", FlagKind::Hiding, {35, 0}},    {"TotUnits", FlagKind::Hiding, {36, 0}},
    {"Measure", FlagKind::Switch, {37, 0}},
};

// The columns the user may edit; every other column is marked "Do not change".
bool canBeChanged(int column)
{
    // The two ranges rely on the order of the column constants: a column inserted inside one of
    // them becomes editable without a change here.
    return column == SpInfoManufOrderNo || column == SpInfoManufacturer ||
           (column >= SpInfoDimension && column <= SpInfoUserDef1) ||
           (column >= SpInfoSupplCom && column <= SpInfoSupplNorm);
}

QString legendOf(int column)
{
    return canBeChanged(column) ? kCanBeChanged : kDoNotChange;
}

} // namespace

void SetChangeLegend(int column, int row, const QString& legend, xl::Worksheet& sheet)
{
    // The legend text alone picks the colour, so a new legend needs its own branch. The early
    // return also serves the export, which passes "" for columns without a legend.
    int color;
    if (legend == kDoNotChange)
        color = xl::RGB(200, 0, 0);
    else if (legend == kCanBeChanged)
        color = xl::RGB(0, 200, 0);
    else
        return;
    const xl::Range cell = sheet.cells(row, column);
    cell.setValue(legend);
    cell.interior().setColor(color);
    cell.font().setBold(true);
}

// Starts with every column visible and without a legend, then applies the set's fields one by one;
// names missing from the flag table have no effect. For example, SupplPrice = 0 hides column 23,
// SupplPrice = 1 leaves it visible, and AdvCom = 1 still hides column 30. An empty field list
// leaves just the three fixed columns hidden.
SpInfoLayout SparePartInformationLayout(const QList<QPair<QString, QVariant>>& setFields)
{
    SpInfoLayout layout;
    for (const auto& [name, value] : setFields) {
        for (const SetFlag& flag : kSetFlags) {
            if (name != QLatin1String(flag.name))
                continue;
            const bool hide = flag.kind == FlagKind::Hiding || value.toInt() == 0;
            for (const int column : flag.columns) {
                if (column == 0)
                    continue;
                // The arrays count from 0 and the columns from 1, so column 25 lands at index 24.
                // The legend is set for hidden columns too, so it is there when a user unhides
                // one.
                layout.hidden[column - 1] = hide;
                layout.legend[column - 1] = legendOf(column);
            }
        }
    }
    // These columns are hidden whatever the set contains. The import needs the SPIR and spare part
    // ids to find its records, so they stay in the sheet, out of sight and marked.
    for (const int column : {int(SpInfoSpirId), int(SpInfoSparePartId), int(SpInfoIndicator)}) {
        layout.hidden[column - 1] = true;
        layout.legend[column - 1] = kDoNotChange;
    }
    return layout;
}

void ExportSparePartInformation(qint32 spirId, qint32 setId)
{
    ReportErrorsWith(ShowWriterFailure, [&] {
        ui::WaitCursor wait;
        db::Database& database = *cdata().dbCurrent;
        db::Recordset lines = OpenSparePartInformation(database, spirId);
        // Checked before a writer is started, so an empty SPIR leads to a message and no workbook.
        // The wait cursor is put back first because the message waits for the user.
        if (lines.eof()) {
            wait.normal();
            ui::MsgBox(QStringLiteral("SPIR contains no equipments and/or spare parts"),
                       ui::vbOKOnly | ui::vbInformation);
            return;
        }
        // Taken from the first line before the loop moves on; the query selects a single SPIR, so
        // each line has the same reference. It becomes part of the file name at the end.
        const QString supplRef = NullToString(lines.field(SpInfoSupplRef - 1));

        QStringList headers = SparePartInformationHeaders();
        QString label;
        if (OpenDB(cdata().strDbName, false))
            label = UserDefLabel1(database);
        // An empty label keeps the standard header. A label "Colour" turns it into "Colour (max 60
        // char)". The import does not check this header, so a changed label does not stop it.
        if (!label.isEmpty())
            headers[SpInfoUserDef1 - 1] = label + QStringLiteral(" (max 60 char)");

        // Row 2 stays free for the legend.
        xl::Table records{QList<QVariant>(SpInfoColumns)};
        // Kept in line order, so that entry i belongs to sheet row 3 + i when the totals are
        // filled in.
        QList<qint32> partIds;
        for (; !lines.eof(); lines.moveNext()) {
            QList<QVariant> row;
            row.reserve(SpInfoColumns);
            for (int i = 0; i < SpInfoColumns; ++i)
                row.append(lines.field(i));
            partIds.append(runtime::CLng(lines.field(SpInfoSparePartId - 1)));
            records.append(row);
        }

        RunWorkbookWriter([&](WorkbookWriter& writer) {
            writer.writeList(headers, records);
            xl::Worksheet& sheet = writer.sheet();
            const SpInfoLayout layout = SparePartInformationLayout(ReadColumnSetFields(database, setId));
            for (int column = 1; column <= SpInfoColumns; ++column) {
                SetChangeLegend(column, 2, layout.legend[column - 1], sheet);
                if (layout.hidden[column - 1])
                    sheet.columns(column).setHidden(true);
            }
            // The query selects a constant 0 for this column, and the real total replaces it here.
            // It is worked out per line, with several queries each, so a long SPIR takes
            // noticeably more database work.
            for (int i = 0; i < partIds.size(); ++i)
                sheet.cells(3 + i, SpInfoTotal).setValue(ProjectTotal(database, cdata().strProjectCode, partIds[i]));
            wait.normal();
            writer.exportEnding(QStringLiteral("SparePartInformation_"), CleanedKey(supplRef));
        });
    });
}

SpInfoSheetRow ReadSparePartInformationRow(const xl::Worksheet& sheet, qint32 row)
{
    SpInfoSheetRow read;
    const QString spirText = CellText(sheet, row, SpInfoSpirId);
    const QString partText = CellText(sheet, row, SpInfoSparePartId);
    // One empty key is enough to end the table, so a blank row in the middle keeps the rows below
    // it from being imported.
    if (spirText.isEmpty() || partText.isEmpty()) {
        read.end = true;
        return read;
    }
    // SpirID is tested first and the first failure returns, so a row with two bad keys is reported
    // for SpirID alone. The numeric conversion further down relies on both having passed.
    for (const auto& [key, text] : {std::pair{QStringLiteral("SpirID"), spirText},
                                    std::pair{QStringLiteral("SparePartID"), partText}}) {
        if (!runtime::IsNumeric(text)) {
            read.notNumericKey = key;
            read.notNumericText = text;
            return read;
        }
    }
    SparePartInformationRow& data = read.data;
    data.spirId = CellKey(sheet, row, SpInfoSpirId);
    data.sparePartId = CellKey(sheet, row, SpInfoSparePartId);
    const auto cleaned = [&](int column) { return CleanText(CellText(sheet, row, column)); };
    data.description = cleaned(SpInfoDescription);
    data.manufOrderNo = cleaned(SpInfoManufOrderNo);
    data.manufacturer = cleaned(SpInfoManufacturer);
    // Part number and manufacturer name are stored as a pair or not at all; clearing one of the
    // two cells therefore leaves both stored values as they were.
    data.writeManufacturer = !data.manufOrderNo.isEmpty() && !data.manufacturer.isEmpty();
    data.dimension = cleaned(SpInfoDimension);
    data.material = cleaned(SpInfoMaterial);
    data.hazardous = cleaned(SpInfoHazardous);
    data.shelfLife = cleaned(SpInfoShelfLife);
    data.userDef1 = cleaned(SpInfoUserDef1);
    // A supplier quantity: a number cell, or a text cell with a number in the point form (the stored
    // text the export wrote) or else in the user's form; kept in the point form.
    const auto quantity = [&](int column) {
        const QVariant cell = sheet.value(row, column);
        // A number cell is passed on as a number, which avoids a detour through text and its
        // decimal sign. Other cells go through the text cleaning first.
        const bool number = cell.typeId() == QMetaType::Double || cell.typeId() == QMetaType::Int ||
                            cell.typeId() == QMetaType::LongLong;
        const std::optional<double> read = runtime::ReadStoredNumber(number ? cell : QVariant(cleaned(column)));
        // Text that is no number becomes "", the same as an empty cell, and so counts as not given
        // in the test below.
        return read ? runtime::StoredNumberText(*read) : QString();
    };
    data.supplCom = quantity(SpInfoSupplCom);
    data.supplInit = quantity(SpInfoSupplInit);
    data.supplNorm = quantity(SpInfoSupplNorm);
    // The three quantities stand or fall together: with 2, 1 and an empty third cell none is
    // stored, while 2, 1 and 0 are all stored, since 0 is a given value.
    data.writeAdvice = !data.supplCom.isEmpty() && !data.supplInit.isEmpty() && !data.supplNorm.isEmpty();
    return read;
}

namespace {

// A wrong header ends the run before any row.
void CheckSparePartInformationHeader(ImportRun& run, const xl::Worksheet& sheet)
{
    const struct {
        int column;
        const char* header;
        const char* name;
    } keys[] = {{SpInfoSpirId, "SPIR ID (DO NOT CHANGE)", "SpirID"},
                {SpInfoSparePartId, "SPARE PART ID (DO NOT CHANGE)", "SparePartID"}};
    // The cell is put in upper case before comparing, so the texts in the table must be upper case
    // themselves. That is how the exported "Spare Part ID (DO NOT CHANGE)" matches.
    for (const auto& key : keys) {
        if (CellText(sheet, 1, key.column).toUpper() != QLatin1String(key.header)) {
            const QString name = QString::fromLatin1(key.name);
            run.stop(QStringLiteral("Row 0 in import file is corrupt (") + name + QLatin1Char(')'), ui::vbExclamation,
                     {QStringLiteral("Column ") + name + QStringLiteral(" is corrupt")});
        }
    }
}

// Refuses a row whose key names nothing stored; false then.
bool KeyFound(ImportRun& run, bool found, const QString& what, qint32 row, const QString& key, qint32 id)
{
    if (found)
        return true;
    // For a missing SPIR 12 in row 5 this gives "Spir in row 5 not found in database (SpirID =
    // 12)", used both for the message and the log.
    const QString text = what + QStringLiteral(" in row ") + QString::number(row) +
                         QStringLiteral(" not found in database (") + key + QStringLiteral(" = ") +
                         QString::number(id) + QLatin1Char(')');
    run.refuse(text, ui::vbInformation, {text});
    return false;
}

// Reads, checks, stores and reports one sheet row; false at the end of the table.
bool ImportSparePartInformationRow(ImportRun& run, const xl::Worksheet& sheet, qint32 row)
{
    const SpInfoSheetRow read = ReadSparePartInformationRow(sheet, row);
    if (read.end)
        return false;
    const QString r = QString::number(row);
    if (!read.notNumericKey.isEmpty()) {
        run.refuse(QStringLiteral("Row ") + r + QStringLiteral(" in import file is corrupt (") + read.notNumericKey +
                       QStringLiteral(" is not nummeric)"),
                   ui::vbExclamation,
                   {QStringLiteral("Serial in row ") + r + QStringLiteral(" is not nummeric (") + read.notNumericKey +
                    QStringLiteral(" = ") + read.notNumericText + QLatin1Char(')')});
        return true;
    }
    const SparePartInformationRow& data = read.data;
    // An incomplete group is a note in the log and no refusal; the remaining fields of the row are
    // still stored.
    if (!data.writeManufacturer)
        run.log().print(QStringLiteral("Original Manufacture Name and PartNo ignored (not both where given). Row: ") +
                        r + QLatin1Char('.'));
    if (!data.writeAdvice)
        run.log().print(QStringLiteral("Advise ignored (not all three parts where given). Row: ") + r +
                        QLatin1Char('.'));
    db::Database& database = *cdata().dbCurrent;
    // The second lookup runs only when the SPIR was found, so a row is refused at most once, and
    // nothing is written unless both keys exist.
    if (KeyFound(run, SpirExists(database, data.spirId), QStringLiteral("Spir"), row, QStringLiteral("SpirID"),
                 data.spirId) &&
        KeyFound(run, SparePartExists(database, data.sparePartId), QStringLiteral("Spare part"), row,
                 QStringLiteral("SparePartID"), data.sparePartId))
        StoreSparePartInformation(database, *cdata().wspCurrent, data);
    return true;
}

} // namespace

bool StartImportSparePartInformation(const QString& path)
{
    ImportRun run(ImportKind::SparePartInformation,
                  ImportProgress::counting(QStringLiteral("Importing Spare Part Information")),
                  ImportRun::errorIn("StartImportSparePartInformation"));
    run.run(path, [&] {
        const std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(path);
        const xl::Worksheet& sheet = book->worksheet(1);
        CheckSparePartInformationHeader(run, sheet);
        // Data starts at row 3, below the headers and the legend. The loop has no upper bound and
        // ends at the first row with an empty key.
        for (qint32 row = 3;; ++row) {
            run.showRead(row - 1 - run.refused());
            if (!ImportSparePartInformationRow(run, sheet, row))
                break;
        }
    });
    return run.succeeded();
}

} // namespace quorvel
