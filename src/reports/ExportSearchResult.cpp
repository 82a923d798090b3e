/*
 * Copies one of the work tables into a workbook list and previews it. The mode string picks a
 * ListLayout, which names the table and describes its columns in order; ExportSearchResult then
 * builds the headings, collects the rows and hides the marked columns after writing. Headings and
 * hiding go by position but values by field name, so the order of a layout has to follow the field
 * order of its table.
 */
#include "reports/Reports.h"

#include "app/CApplication.h"
#include "app/WorkbookWriter.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/xl/Workbook.h"
#include "reports/SheetPages.h"

#include <QHash>
#include <QList>

namespace quorvel {

namespace {

// A column of a list: the field it reads and, where the list names it otherwise, its heading.
struct Column {
    const char* field;
    // Null takes the name of the table's field at the same position, not the name in field.
    const char* heading = nullptr;
    bool hidden = false;
    // A number the table keeps as text goes to its cell as a number, the same under every locale.
    bool number = false;
};

struct ListLayout {
    const char* table;
    QList<Column> columns;
};

// The map is built on the first call and then shared, so the iterator that ExportSearchResult
// holds stays valid while the workbook is written.
const QHash<QString, ListLayout>& Layouts()
{
    static const QList<Column> spareList = {
        {"Eqpt Mfr part no"}, {"Article number"},        {"Description"},
        {"Original part no"}, {"Original Manufacturer"}, {"Equipment Manufacturer"},
        {"Eqpt Purch Order"}, {"Project Name"},          {"Min Stock"},
    };
    // M2 reads the same table as M, with another first heading and without the last three columns:
    // of indexes 0 to 8 it hides 6 to 8, which leaves the six columns passed to frameList below.
    QList<Column> spareListM2 = spareList;
    spareListM2[0].heading = "Part number";
    for (int col : {6, 7, 8})
        spareListM2[col].hidden = true;
    static const QHash<QString, ListLayout> layouts = {
        {QStringLiteral("S"),
         {"Temp_Report_6",
          {{"SPIRID", nullptr, true},
           {"SPIRDESCRIP", "Description"},
           {"Name", "Eqpt. Suppl."},
           {"SupplRef", "Suppl. Ref"},
           {"SubmitDateSuppl", "Date submitted"},
           {"LastRevision", "Revision"},
           {"Purchaseorder", "Purch. Order No."},
           {"Projectname", "Project Name"}}}},
        {QStringLiteral("E"),
         {"Temp_Report_7",
          {{"SPIREQUIPID", nullptr, true},
           {"name", "Eqpt. Manufacturer"},
           {"EQUIPMODEL", "Eqpt. Description"},
           {"EQUIPTYPE", "Model/Type no."},
           {"NumberUnits", "No. of Units"},
           {"SerialNumber", "Serial no."},
           {"TagNumber", "Tag no."},
           {"PurchaseOrder", "Purch. Order No."},
           {"ProjectName", "Project Name", true}}}},
        // The hidden key columns are headed with the names of the fields they hold.
        {QStringLiteral("A"),
         {"Temp_Report_8",
          {{"PROJECTCODE", nullptr, true},
           {"SpareSPIREQUIPID", nullptr, true},
           {"EQUIPMODEL", "Equipement"},
           {"SPIRDescrip", "SPIR"},
           {"AdvArtNo", "Article number", true},
           {"supplOrderNumb", "Eq. manuf. part no."},
           {"Name", "Eq. manuf. name"},
           {"ManufactOrderNo", "Org. manuf. no."},
           {"Manufact", "Org. manuf. name"},
           {"SpareDescr", "Description"},
           {"SupplPrice", "Unit price", false, true},
           {"Purchaseorder", "Purch. Order"},
           {"SPAREPARTID", "SPAREPARTID", true},
           {"SPIRID", "SPIRID", true},
           {"Projectname", "Project Name", true},
           {"QuantPur", "Quantity Installed"}}}},
        {QStringLiteral("M"), {"Temp_Report_9", spareList}},
        {QStringLiteral("M2"), {"Temp_Report_9", spareListM2}},
    };
    return layouts;
}

} // namespace

void ExportSearchResult(const QString& mode)
{
    // An unlisted mode ends here, before a workbook is started. The match is exact, so "m2" finds
    // nothing.
    const auto layout = Layouts().constFind(mode);
    if (layout == Layouts().cend())
        return;
    RunWorkbookWriter([&](WorkbookWriter& writer) {
        // The table name comes from the fixed layout, not from the mode string itself.
        db::Recordset rs =
            cdata().dbCurrent->openRecordset(QStringLiteral("SELECT * FROM ") + QLatin1String(layout->table));
        // One column per field of the table, headed with its name unless the list names it otherwise.
        const int fields = rs.fieldCount();
        const QList<Column>& columns = layout->columns;
        QStringList headings;
        for (int col = 0; col < fields; ++col) {
            const char* heading = col < columns.size() ? columns[col].heading : nullptr;
            headings << (heading ? QString::fromLatin1(heading) : rs.fieldName(col));
        }
        // Positions are looked up once, before the rows are read. If the table had ten fields
        // against the nine columns of "M", the tenth would get -1: its heading comes from the
        // table and its cells stay empty.
        QList<int> sources;
        for (int col = 0; col < fields; ++col)
            sources << (col < columns.size() ? rs.fieldIndex(QLatin1String(columns[col].field)) : -1);
        xl::Table records;
        for (; !rs.eof(); rs.moveNext()) {
            QList<QVariant> row(fields);
            for (int col = 0; col < fields; ++col) {
                if (sources[col] >= 0)
                    row[col] = columns[col].number ? StoredNumberCell(rs.field(sources[col])) : rs.field(sources[col]);
            }
            records.append(row);
        }
        const int rows = writer.writeList(headings, records);
        if (mode == QLatin1String("M2"))
            writer.frameList(rows, 6);
        xl::Worksheet& sheet = writer.sheet();
        // Sheet columns count from 1, so list index 0 is column 1. Hidden columns are written all
        // the same and keep their values in the workbook.
        for (int col = 0; col < fields && col < columns.size(); ++col) {
            if (columns[col].hidden)
                sheet.setColumnHidden(col + 1, true);
        }
        writer.previewEnding(WorkFileName(QStringLiteral("Search_Result_"), mode));
    });
}

} // namespace quorvel
