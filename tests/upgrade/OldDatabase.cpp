/*
 * Builds a database as it stood at an earlier schema version by working backwards from the current
 * declaration. Two lists record what the upgrade's steps add and change; OldTables copies the
 * declared tables and undoes the entries whose step is later than the wanted version.
 * CreateOldDatabase then creates those tables in one transaction, fills in the seed rows that fit
 * them and stores the version number. A step that adds or alters something needs its entry here,
 * or the old database would already contain the result.
 */
#include "OldDatabase.h"

#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Workspace.h"
#include "schema/SchemaTables.h"
#include "schema/SeedRows.h"

#include <QFile>

namespace quorvel::test {

namespace {

using db::FieldType;

// What each step adds: a column, or a whole table when column is empty.
struct Added {
    // The schema version that the step leads to. An entry is undone when step > version: at
    // version 11 the entries of step 11 stay and those of step 12 go.
    int step;
    const char* table;
    const char* column;
};
// A table may stand here both whole and by column. Temp_Report_8 comes with step 12 and its
// AdvArtNo with step 15: at version 11 the table is left out, at 13 it exists without AdvArtNo, at
// 15 it is complete. The order of the entries does not affect the result.
const Added kAdded[] = {
    {1, "Temp_Report_3", "SpirNotReceived"},
    {3, "Temp_Report_5", "SpirId"},
    {5, "Temp_Report_2", "DrawNo"},
    {5, "Temp_Report_2", "PosNo"},
    {6, "Temp_Report_4", "SupplierValue"},
    {8, "SerialSpirEquip", "ParentID"},
    {8, "SerialSpirEquip", "SerialID_Temp"},
    {8, "Defaults_dbVersion", ""},
    {8, "Temp_Units_Updated", ""},
    {11, "SpirSpare", "Dubbele"},
    {11, "SPIR", "ExportProgressControl"},
    {11, "DEFAULTS", "ProgressControlIndicatorA"},
    {11, "DEFAULTS", "ProgressControlIndicatorB"},
    {11, "DEFAULTS", "ProgressControlIndicatorC"},
    {11, "ProgressControlIndicator", ""},
    {11, "ProgressControlDate", ""},
    {11, "ExportSpSets", ""},
    {12, "Project", "Budget"},
    {12, "Project", "LastOpened"},
    {12, "Project", "LOGO"},
    {12, "ExportSpSets", "Measure"},
    {12, "Temp_Report_4", "SupplierPurchased"},
    {12, "Temp_Report_6", ""},
    {12, "Temp_Report_7", ""},
    {12, "Temp_Report_8", ""},
    {12, "Temp_Report_9", ""},
    {13, "SpirSpare", "sparepartdescr"},
    {13, "Project", "AbbrevName"},
    {13, "Project", "UCaseDescr"},
    {13, "Project", "Preview"},
    {13, "DEFAULTS", "NrImportedAdvisorSPIR"},
    {13, "DEFAULTS", "NrImportedSupplierSPIR"},
    {13, "Abbrevsuppl", ""},
    {14, "SPIREQUIP", "ObjectType"},
    {14, "SPIREQUIP", "EquipBoM"},
    {14, "DEFAULTS", "ObjButton1"},
    {14, "DEFAULTS", "ObjButton2"},
    {14, "DEFAULTS", "ObjButton3"},
    {14, "DEFAULTS", "ObjButton4"},
    {14, "Project", "AbbHeight"},
    {14, "Project", "ObjHeight"},
    {14, "ObjectType", ""},
    {15, "Project", "Srange"},
    {15, "Project", "Erange"},
    {15, "Project", "Addition"},
    {15, "Temp_Report_8", "AdvArtNo"},
    {15, "Temp_Report_4", "NoItems"},
    {15, "SetGridfrmCodeSpParts", ""},
};

// What each step changes in a column: the width (or type) the column had before it.
struct Changed {
    int step;
    const char* table;
    const char* column;
    FieldType type;
    int size;
};
// Must stay in ascending order of step, since OldTables reads it from the end and the last write
// to a column stands. SparePart.UserDef1 is listed twice: version 1 gets 60 from step 12 and then
// 40 from step 2, so 40; version 5 skips step 2 and keeps 60.
const Changed kChanged[] = {
    {1, "Temp_Report_2", "ManufName", FieldType::Text, 20},
    {1, "Temp_Report_2", "OrigManufName", FieldType::Text, 20},
    {1, "OrigSpareManuf", "CompanyName", FieldType::Text, 20},
    {1, "COMPANY", "Name", FieldType::Text, 20},
    {1, "Temp_Report_4", "Supplier", FieldType::Text, 20},
    {2, "SparePart", "Dimension", FieldType::Text, 20},
    {2, "SparePart", "Hazardous", FieldType::Text, 30},
    {2, "Material", "DESCRIPTION", FieldType::Text, 30},
    {2, "SparePart", "UserDef1", FieldType::Text, 40},
    {2, "SparePart", "UserDef2", FieldType::Text, 40},
    {4, "SparePart", "SparePartMaterial", FieldType::Text, 30},
    {7, "COMPANY", "CleanName", FieldType::Text, 20},
    {8, "SparePart", "ManufactOrderNo", FieldType::Text, 30},
    {8, "SpareSuppl", "SupplOrderNumb", FieldType::Text, 30},
    {8, "SparePart", "ManufactOrderNoClean", FieldType::Text, 30},
    {8, "SpareSuppl", "SupplOrderNumbClean", FieldType::Text, 30},
    {8, "SPARESPIREQUIP", "DrawNo", FieldType::Text, 20},
    {8, "SerialSpirEquip", "OperatorEquipNumber", FieldType::Text, 30},
    {8, "COMPANY", "Fax", FieldType::Text, 20},
    {8, "COMPANY", "Phone", FieldType::Text, 20},
    {8, "Person", "Fax", FieldType::Text, 20},
    {8, "Person", "Phone", FieldType::Text, 20},
    {10, "Temp_Report_2", "DrawNo", FieldType::Text, 12},
    {12, "Temp_Report_2", "AdvComm", FieldType::Text, 20},
    {12, "Temp_Report_2", "AdvInit", FieldType::Text, 20},
    {12, "Temp_Report_2", "AdvNorm", FieldType::Text, 20},
    {12, "Temp_Report_2", "AdvAdvCom", FieldType::Text, 20},
    {12, "Temp_Report_2", "AdvAdvInit", FieldType::Text, 20},
    {12, "Temp_Report_2", "AdvAdvNorm", FieldType::Text, 20},
    {12, "Temp_Report_2", "Orderqnty", FieldType::Text, 20},
    {12, "SparePart", "UserDef1", FieldType::Text, 60},
    {13, "SPIREQUIP", "EquipType", FieldType::Text, 50},
    {13, "Temp_Report_1", "EqType1", FieldType::Text, 50},
    {13, "Temp_Report_1", "EqType2", FieldType::Text, 50},
    {13, "Temp_Report_1", "EqType3", FieldType::Text, 50},
    {13, "Temp_Report_1", "EqType4", FieldType::Text, 50},
    {13, "Temp_Report_1", "EqType5", FieldType::Text, 50},
    {13, "Temp_Report_1", "EqType6", FieldType::Text, 50},
    {13, "Temp_Report_1", "EqType7", FieldType::Text, 50},
    {13, "Temp_Report_7", "EQUIPTYPE", FieldType::Text, 50},
};

// Ignores case, so that an entry matches its table or column however either is spelled, such as
// SPARESPIREQUIP and SpareSpirEquip. b is read as Latin-1.
bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Removes columns first, restores widths next and applies the two special cases last, so a width
// entry for a column that is already gone matches nothing. Temp_Report_2.DrawNo, added by step 5
// and changed by step 10, is absent at version 4 and 12 wide at version 7.
QList<db::TableDef> OldTables(int version)
{
    QList<db::TableDef> tables;
    // A copy, so that the removals below leave the declaration as it is.
    for (db::TableDef table : SchemaTables()) {
        bool dropped = false;
        for (const Added& a : kAdded) {
            if (a.step <= version || !same(table.name, a.table))
                continue;
            if (*a.column == 0) {
                dropped = true;
                break;
            }
            table.fields.removeIf([&](const db::FieldDef& f) { return same(f.name, a.column); });
            // An index goes as a whole when one of its fields is the removed column, since it
            // could not be created on a column the table lacks.
            table.indexes.removeIf([&](const db::IndexDef& i) {
                return std::any_of(i.fields.begin(), i.fields.end(), [&](const QString& f) { return same(f, a.column); });
            });
            // Looks at the first field of the key, so a declared foreign key must have at least
            // one.
            table.foreignKeys.removeIf([&](const db::ForeignKeyDef& fk) { return same(fk.fields.first(), a.column); });
        }
        if (dropped)
            continue;
        // The oldest width wins: the later steps' are undone first.
        for (int i = int(std::size(kChanged)) - 1; i >= 0; --i) {
            // The loop index is a signed int because it has to reach -1 for the loop to end.
            const Changed& c = kChanged[i];
            if (c.step <= version || !same(table.name, c.table))
                continue;
            for (db::FieldDef& f : table.fields)
                if (same(f.name, c.column)) {
                    f.type = c.type;
                    f.size = c.size;
                }
        }
        // The loop over kAdded can only take indexes away, so the pair this table had before step
        // 3 is set here: the primary key and a plain index, both on PrintJobId alone.
        if (version < 3 && same(table.name, "Temp_Report_5"))
            table.indexes = {db::IndexDef{QStringLiteral("PrimaryKey"), {QStringLiteral("PrintJobId")}, true, true},
                             db::IndexDef{QStringLiteral("PrintJobID"), {QStringLiteral("PrintJobId")}}};
        // A default value has no place in either list, so the one from before step 12 is restored
        // here.
        if (version < 12 && same(table.name, "SparePart"))
            for (db::FieldDef& f : table.fields)
                if (same(f.name, "MinimalStock") || same(f.name, "EmergencyStock"))
                    f.defaultValue = 0;
        tables.append(table);
    }
    return tables;
}

} // namespace

void CreateOldDatabase(const QString& path, int version)
{
    // The old file goes first, so that nothing of an earlier database mixes with the new one. If
    // there is none, remove just returns false.
    QFile::remove(path);
    const std::shared_ptr<db::Database> database = db::Database::create(path);
    db::Workspace workspace(database);
    db::TransactionGuard transaction(workspace);
    const QList<db::TableDef> tables = OldTables(version);
    for (const db::TableDef& table : tables)
        db::createTable(*database, table);
    for (const SeedRow& row : SeedRows()) {
        const auto table = std::find_if(tables.begin(), tables.end(), [&](const db::TableDef& t) { return same(t.name, row.table.toLatin1().constData()); });
        // Rows of a table that this version lacks are passed over. Defaults_dbVersion is left to
        // the end, where it gets the requested version instead of a seeded one.
        if (table == tables.end() || same(row.table, "Defaults_dbVersion"))
            continue;
        // The three lists grow together, so that the nth mark binds the nth value. A seed value
        // whose column this version lacks is dropped; at least one must remain, as an INSERT with
        // an empty column list is not valid SQL.
        QStringList columns, marks;
        QVariantList values;
        for (const auto& [column, value] : row.values)
            if (table->field(column)) {
                columns << QLatin1Char('[') + column + QLatin1Char(']');
                marks << QStringLiteral("?");
                values << value;
            }
        // A single arg call with three arguments fills the markers in one pass, so a percent sign
        // in a name is not taken for a marker.
        database->execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                              .arg(row.table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                          values);
    }
    database->execute(QStringLiteral("INSERT INTO DEFAULTS (dbVersion) VALUES (?)"), {version});
    // The limit matches the step 8 entry for this table in kAdded: at version 7 the table was not
    // created and the insert would fail.
    if (version >= 8)
        database->execute(QStringLiteral("INSERT INTO Defaults_dbVersion (dbVersion) VALUES (?)"), {double(version)});
    transaction.commit();
    database->close();
}

} // namespace quorvel::test
