/*
 * Declares the whole database schema as data and answers lookups in it. Small builders make
 * fields, indexes and references, four functions group the tables by use, and BuildSchema joins
 * the groups and adds an index for each reference that has none. The result is built once, on the
 * first call of SchemaTables, and shared from then on; SchemaTable returns pointers into that one
 * list. Table and column names are repeated as plain strings by the seed rows and by the database
 * maker, so a rename here has to be made there too.
 */
#include "schema/SchemaTables.h"

namespace quorvel {

namespace {

using db::FieldDef;
using db::FieldType;
using db::ForeignKeyDef;
using db::IndexDef;
using db::TableDef;

// Width of a text column whose width nothing in the program fixes: the widest Jet text.
constexpr int OpenTextSize = 255;

// A column without a given size gets the full 255 characters: Plant is 255 wide, ProjectName 24.
// The size comes before the default value, so a column with a default has to spell its size out,
// as LastRevision does with OpenTextSize and "0.00". Columns start as not required; Key changes
// that.
FieldDef Text(const QString& name, int size = OpenTextSize, const QVariant& defaultValue = {})
{
    return FieldDef{name, FieldType::Text, size, false, defaultValue, true};
}

// The common builder for the types that have no width to declare, hence the size of 0. An omitted
// default is an invalid QVariant, which means no default at all and is not the same as 0.
FieldDef Typed(const QString& name, FieldType type, const QVariant& defaultValue = {})
{
    return FieldDef{name, type, 0, false, defaultValue, true};
}

FieldDef Memo(const QString& name)
{
    return Typed(name, FieldType::Memo);
}
FieldDef Integer(const QString& name)
{
    return Typed(name, FieldType::Integer);
}
// Takes a default because some columns need a number in rows that do not name them: SupplSpirID
// falls back to 0 and AbbHeight to 4455, while CompanyID has no default.
FieldDef Long(const QString& name, const QVariant& defaultValue = {})
{
    return Typed(name, FieldType::Long, defaultValue);
}
FieldDef Double(const QString& name)
{
    return Typed(name, FieldType::Double);
}
FieldDef Currency(const QString& name)
{
    return Typed(name, FieldType::Currency);
}
FieldDef Date(const QString& name)
{
    return Typed(name, FieldType::DateTime);
}
// Jet keeps no Null in a Yes/No column: a row inserted without it holds False.
FieldDef YesNo(const QString& name)
{
    // The default is the number 0. Jet's True is -1, which is the value the seeded switches of
    // SetGridfrmCodeSpParts carry.
    return Typed(name, FieldType::YesNo, 0);
}
// Describes the column only and adds no index; a table that wants a named primary key on it lists
// one itself, as ExportSpSets does. HasAutoNumberKey recognises such tables by this field type.
FieldDef AutoNumber(const QString& name)
{
    FieldDef f = Typed(name, FieldType::AutoNumber);
    f.required = true;
    return f;
}

// A key column, handed out by the program or typed by the user: never Null (the table's primary key
// makes it unique).
FieldDef Key(FieldDef f)
{
    // The field arrives by value, so this changes a copy and can wrap the result of another
    // builder, as in Key(Text("ProjectCode")). In a key of several columns each one is wrapped:
    // Temp_Report_5 does so for SpirId and PrintJobId, and there only the pair is unique.
    f.required = true;
    return f;
}

// Columns prefix + first .. prefix + last, each like the given one.
QList<FieldDef> Series(const QString& prefix, int first, int last, const FieldDef& like)
{
    // Both ends are included: Series("Status", 0, 4, Text({})) gives the five columns Status0 to
    // Status4. A last number below the first gives an empty list.
    QList<FieldDef> fields;
    for (int i = first; i <= last; ++i) {
        // Type, size, default and the required mark come from the pattern; its name is replaced,
        // which is why callers pass an empty one.
        FieldDef f = like;
        f.name = prefix + QString::number(i);
        fields.append(f);
    }
    return fields;
}

// The order of the fields is the order of the key. Temp_Report_5 puts PrintJobId before SpirId, so
// the rows of one print job lie together in the index. The name matters only where a table needs
// another than the usual one, as with PK_SET_ID.
IndexDef PrimaryKey(const QStringList& fields, const QString& name = QStringLiteral("PrimaryKey"))
{
    return IndexDef{name, fields, true, true};
}

// Builds a reference of one column to one column. References("EquipManuf", "COMPANY", "COMPANYID")
// ties EquipManuf of the table that lists it to COMPANYID of COMPANY. The field list is therefore
// never empty, and IndexReferences relies on this when it takes the first entry.
ForeignKeyDef References(const QString& field, const QString& table, const QString& refField)
{
    return ForeignKeyDef{{field}, table, {refField}, false};
}

// Takes the indexes and references as written, and either list may be left out. The indexes given
// here are not the final set, since IndexReferences appends to them once all groups are joined.
TableDef Table(const QString& name, const QList<FieldDef>& fields, const QList<IndexDef>& indexes = {},
               const QList<ForeignKeyDef>& references = {})
{
    return TableDef{name, fields, indexes, references};
}

// An index named after its fields, as Jet names the indexes it makes.
IndexDef IndexOn(const QStringList& fields, int rowsPerKey = 0)
{
    // The fields SPIRID, EquipModel and EquipType give the name SPIRID_EquipModel_EquipType. The
    // name follows from the fields alone, so one table cannot list the same fields twice without a
    // clash of names. A caller with no estimate of the rows per key leaves it at 0.
    return IndexDef{fields.join(QLatin1Char('_')), fields, false, false, rowsPerKey};
}

// What the planner is told of a referring column: a company, currency or code is shared by many rows.
constexpr int RowsPerReference = 1000;

// Every referring column gets an index, so the engine's check of a delete in the referred table is quick.
void IndexReferences(TableDef& table)
{
    // The loop reads the references and appends to the indexes, which are separate lists, so
    // appending does not disturb it. std::as_const keeps the loop from detaching the shared Qt
    // list.
    for (const ForeignKeyDef& fk : std::as_const(table.foreignKeys)) {
        bool indexed = false;
        // An index serves the check only when the referring column comes first in it, as a later
        // column cannot be searched on its own. In SPIR the index on ProjectCode and PurchaseOrder
        // covers ProjectCode, while EquipmSuppl and OrgCurrency get indexes of their own. The
        // comparison minds case, so a column has to be spelled alike in the index and in the
        // reference. An index without fields is passed over before first() is called, which needs
        // a non-empty list.
        for (const IndexDef& index : std::as_const(table.indexes))
            indexed = indexed || (!index.fields.isEmpty() && index.fields.first() == fk.fields.first());
        // The new index is seen by the following rounds, so two references from the same column
        // would still give one index.
        if (!indexed)
            table.indexes.append(IndexOn(fk.fields, RowsPerReference));
    }
}

// The tables that others refer to. None of them has a reference of its own, so their order among
// themselves is free, but the group has to come before the document and settings tables. The seed
// rows fill several of them, and their texts must fit the widths: the longest seeded currency
// description, CHINESE YUAN RENMINBI, takes 21 of 25 characters. The class tables have signed
// number keys because their seeded classes run from -2 to 2.
QList<TableDef> ReferenceTables()
{
    return {
        Table("Project",
              {Key(Text("ProjectCode")), Text("ProjectName", 24), Text("Operating", 20), Text("Plant"), Text("PlantNo"),
               Text("PasswordProj", 100), Currency("Budget"), Date("LastOpened"), Text("LOGO", 255), YesNo("AbbrevName"),
               YesNo("UCaseDescr"), YesNo("Preview"), Long("AbbHeight", 4455), Long("ObjHeight", 4455),
               Text("Srange", 17), Text("Erange", 17), Integer("Addition")},
              {PrimaryKey({"ProjectCode"})}),
        Table("COMPANY",
              {AutoNumber("COMPANYID"), Text("Name", 30), Text("CleanName", 30), Text("Address1", 19),
               Text("Address2", 19), Text("Address3", 19), Text("Country", 20), Text("Phone", 25), Text("Fax", 25),
               Text("FocalPoint", 20), Text("EMail", 50), Text("SupplierCode")},
              {IndexOn({"Name"}), IndexOn({"CleanName"})}),
        Table("Person", {AutoNumber("PersonsID"), Text("PersonsName", 20), Text("Department", 10), Text("Phone", 25),
                         Text("Fax", 25), Text("EMail", 50)}),
        Table("OrigSpareManuf", {Key(Text("CompanyName", 30)), Text("SupplierCode")}, {PrimaryKey({"CompanyName"})}),
        Table("Abbrevsuppl", {Key(Text("SupplCode")), Text("AbbrevSupplName"), Text("FullName")},
              {PrimaryKey({"SupplCode"})}),
        Table("ObjectType", {Key(Text("ObjType", 10)), Text("ObjText", 20)}, {PrimaryKey({"ObjType"})}),

        // Code tables.
        Table("Currencie",
              {Key(Text("ISOCODE", 3)), Text("DESCRIPTION", 25), Double("EXCHANGERATE"), Date("CURRENCYDATE")},
              {PrimaryKey({"ISOCODE"})}),
        Table("Measure", {Key(Text("MEASURECODE", 4)), Text("DESCRIPTION", 20)}, {PrimaryKey({"MEASURECODE"})}),
        Table("Material", {Key(Text("GROUPCODE", 9)), Text("DESCRIPTION", 40)}, {PrimaryKey({"GROUPCODE"})}),
        Table("Classif", {Key(Text("CLASSIFCODE", 2)), Text("CLASSIFDESCR")}, {PrimaryKey({"CLASSIFCODE"})}),
        Table("TypeIndicator", {Key(Text("INDEX", 2)), Text("DESCRIPTION", 20)}, {PrimaryKey({"INDEX"})}),
        Table("PartIndicator", {Key(Text("SIGNIFCODE")), Text("SIGNIFDESCR")}, {PrimaryKey({"SIGNIFCODE"})}),

        // Class tables of the stocking advice.
        Table("CONSUMPTIONRATE", {Key(Long("cr_INDEX")), Text("DESCRIPTION")}, {PrimaryKey({"cr_INDEX"})}),
        Table("PURCHASECOST", {Key(Long("INDEX")), Text("MINIMUM")}, {PrimaryKey({"INDEX"})}),
        Table("LEADTIME", {Key(Long("INDEX")), Text("MINIMUM")}, {PrimaryKey({"INDEX"})}),
        Table("PENALTYCOST", {Key(Long("INDEX")), Text("MINIMUM")}, {PrimaryKey({"INDEX"})}),
    };
}

// Columns that the upgrade added to a table over the versions stand after the table's first columns,
// in the order of the steps that added them, as they stand in an upgraded database.
QList<TableDef> DocumentTables()
{
    // Declared references lead only to the reference tables. The links among the document tables,
    // such as SPIRID, SPIREQUIPID and SparePartID, are indexed but not declared, so the engine
    // does not check them: deleting a SPIR row is not stopped by its equipment, and the code that
    // deletes or inserts has to keep the rows in step. Keys built with Key are numbered by the
    // program before the insert, whereas the AutoNumber ones come from the engine; changing one
    // kind into the other also changes the answer of HasAutoNumberKey.
    return {
        Table("SPIR",
              {Key(Long("SPIRID")), Text("ProjectCode"), Text("PurchaseOrder", 18), Long("EquipmSuppl"),
               Text("FocalPointSuppl"), Text("SupplRef", 10), Text("SPIRDescrip", 18), Text("Remarks", 135),
               Date("SubmitDateSuppl"), Text("LastRevision", OpenTextSize, "0.00"), Long("SPIRIDSuppl"),
               Long("SpareItems", 0), Text("AdvSpirNo"), Text("SparePartAdvisor"), Text("OrgCurrency", 3),
               YesNo("ExportProgressControl")},
              {PrimaryKey({"SPIRID"}), IndexOn({"ProjectCode", "PurchaseOrder"})},
              {References("ProjectCode", "Project", "ProjectCode"), References("EquipmSuppl", "COMPANY", "COMPANYID"),
               References("OrgCurrency", "Currencie", "ISOCODE")}),
        Table("HistSpir",
              {AutoNumber("HistID"), Long("SPIRID"), Date("dDate"), Text("OldRevision"), Text("Remark", 132),
               Text("Hist_Project", 24), Text("Hist_Oper_Company", 20), Text("Hist_Plant", 15),
               Text("Hist_Plant_No", 10), Text("Hist_Currency", 3), Double("Hist_ExchangeRate"),
               Double("Price_adjustment")},
              {IndexOn({"SPIRID"})}, {References("Hist_Currency", "Currencie", "ISOCODE")}),
        Table("SPIREQUIP",
              {Key(Long("SPIREQUIPID")), Long("SPIRID"), Long("ParentEquip"), Text("EquipModel", 40),
               Text("EquipType", 72), Long("EquipManuf"), Text("EquipOrderRef", 10), Long("NumberUnits"),
               Text("PathToDoc", 250), YesNo("BulkIndicator"), Text("ClassifCode", 2), Text("EquipmentNo", 18),
               Text("UnitNo", 10), Text("PenaltyCost"), Text("TagNumber"), YesNo("CheckField"), Text("ObjectType", 10),
               Text("EquipBoM", 100)},
              {PrimaryKey({"SPIREQUIPID"}), IndexOn({"SPIRID"}), IndexOn({"ParentEquip"}),
               // The imports find a line's equipment among the SPIR's by its model and type.
               IndexOn({"SPIRID", "EquipModel", "EquipType"})},
              {References("EquipManuf", "COMPANY", "COMPANYID"), References("ClassifCode", "Classif", "CLASSIFCODE")}),
        Table("SerialSpirEquip",
              {AutoNumber("SerialID"), Long("SpirEquipID"), Text("SerialNumber", 30), Text("TAGNumber", 30),
               Text("OperatorEquipNumber", 40), Long("ParentID"), Long("SerialID_Temp")},
              {IndexOn({"SpirEquipID"}), IndexOn({"TAGNumber"}), IndexOn({"ParentID"}),
               // The imports find a unit's parent by the number the file gave it.
               IndexOn({"SerialID_Temp"})}),
        Table("SparePart",
              {Key(Long("SparePartID")), Text("SpareDescr", 40), Text("Manufact", 30), Text("ManufactClean"),
               Text("ManufactOrderNo", 40), Text("ManufactOrderNoClean", 40), Text("Measure", 4), Text("Dimension", 32),
               Text("SparePartMaterial", 40), Text("Hazardous", 40), Text("ShelfLife", 18), Text("UserDef1", 255),
               Text("UserDef2", 60), Text("AdvArtNo", 18), Text("TypeIndicator", 2), Text("Material", 9),
               Double("MinimalStock"), Double("EmergencyStock"), Double("ActualStock")},
              {PrimaryKey({"SparePartID"}), IndexOn({"ManufactClean", "ManufactOrderNoClean"}), IndexOn({"AdvArtNo"}),
               // The imports' duplicate checks look a part number up without its manufacturer.
               IndexOn({"ManufactOrderNoClean"})},
              // Manufact names an original manufacturer by equal text only: the imports add the part
              // before its manufacturer, and a manufacturer may be renamed or deleted under its parts.
              {References("Measure", "Measure", "MEASURECODE"), References("TypeIndicator", "TypeIndicator", "INDEX"),
               References("Material", "Material", "GROUPCODE")}),
        Table("SpareSuppl",
              {Key(Long("SpareSupplID")), Long("SparePartID"), Long("SupplSpirID", 0), Long("CompanyID"),
               Text("SupplOrderNumb", 40), Text("SupplOrderNumbClean", 40), Double("SupplPrice"), Text("Currency", 3),
               Long("SupplDelivTime"), Text("LeadTimeType"), Double("LeadTime"), Date("SupplDate"),
               Text("SupplSpareID"), YesNo("CheckField")},
              {PrimaryKey({"SpareSupplID"}), IndexOn({"SparePartID", "SupplSpirID"}), IndexOn({"SupplOrderNumbClean"}),
               // Every catalogue record holds 0.
               IndexOn({"SupplSpirID"}, RowsPerReference)},
              {References("CompanyID", "COMPANY", "COMPANYID"), References("Currency", "Currencie", "ISOCODE")}),
        Table("SPARESPIREQUIP",
              {AutoNumber("SpareSpirEquipID"), Long("SPIREQUIPID"), Long("SparePartID"), Long("NoPartsEquip"),
               Text("DrawNo", 30), Text("PosNo", 7), Text("URLTechSpec", 255), Text("URLManufDraw", 255),
               Text("URLTechManual", 255), Long("ConsumsRate"), Text("PartIndic"), YesNo("CheckField")},
              {IndexOn({"SPIREQUIPID"}), IndexOn({"SparePartID"})},
              {References("ConsumsRate", "CONSUMPTIONRATE", "cr_INDEX"),
               References("PartIndic", "PartIndicator", "SIGNIFCODE")}),
        Table("SpirSpare",
              {Long("SPIRID"), Long("SparePartID"), Long("SupplierID"), Long("SPIRItemNo"), Text("SupplCom"),
               Text("SupplInit"), Text("SupplNorm"), Text("AdvCom", 8), Text("AdvInit", 8), Text("AdvNorm", 8),
               Text("OrderQnty"), YesNo("Status"), Date("Ordered"), Long("TotalUnits"), YesNo("CheckField"),
               YesNo("Dubbele"), Text("sparepartdescr", 100)},
              {IndexOn({"SPIRID", "SparePartID"}), IndexOn({"SparePartID"}), IndexOn({"SupplierID"})}),
    };
}

QList<TableDef> SettingsTables()
{
    // Built apart from the table list because of its length: a numbered key, a name and 33
    // switches, 35 columns in all. A switch left out of an insert is stored as False, so a set
    // needs to name only the columns it turns on.
    const QList<FieldDef> exportColumns =
        QList<FieldDef>{AutoNumber("SET_ID"), Text("Name")} +
        QList<FieldDef>{
            YesNo("SPIRDescrip"),     YesNo("SupplRef"),     YesNo("SpareDescr"),        YesNo("Manufact"),
            YesNo("ManufactOrderNo"), YesNo("ManufactCode"), YesNo("SupplOrderName"),    YesNo("SupplOrderNumb"),
            YesNo("SupplOrderCode"),  YesNo("dimension"),    YesNo("sparepartmaterial"), YesNo("hazardous"),
            YesNo("ShelfLife"),       YesNo("userdef1"),     YesNo("userdef2"),          YesNo("AdvArtNo"),
            YesNo("TypeIndicator"),   YesNo("Material"),     YesNo("Currency"),          YesNo("SupplPrice"),
            YesNo("SupplDelivTime"),  YesNo("SPIRItemNo"),   YesNo("SupplCom"),          YesNo("SupplInit"),
            YesNo("SupplNorm"),       YesNo("AdvCom"),       YesNo("AdvInit"),           YesNo("AdvNorm"),
            YesNo("OrderQnty"),       YesNo("MinimalStock"), YesNo("EmergencyStock"),    YesNo("TotUnits"),
            YesNo("Measure")};
    // Two names here are tied to code elsewhere. Defaults_dbVersion has to match the name by which
    // CreateDatabase leaves the version table out of the template, and its Double column receives
    // the seeded schema version; the dbVersion column of DEFAULTS is a separate value that no seed
    // row fills. SetGridfrmCodeSpParts is seeded by walking its fields and writing -1 to each, so
    // a column added to it is switched on in new databases and has to accept that number.
    return {
        Table("DEFAULTS",
              {Long("SupplierCompany"), Text("FocalPointName"), Text("Currency", 3), Text("UnitOfMeasure", 4),
               Text("UserDefLabel1", 25), Text("UserDefLabel2", 25), Text("ArticleMask", 18), Long("dbVersion"),
               Text("ProgressControlIndicatorA", 20), Text("ProgressControlIndicatorB", 20),
               Text("ProgressControlIndicatorC", 20), Long("NrImportedAdvisorSPIR"), Long("NrImportedSupplierSPIR"),
               Text("ObjButton1", 255, "Object type"), Text("ObjButton2", 255, "Manuf full name"),
               Text("ObjButton3", 255, "Manuf Model/ Type No."), Text("ObjButton4", 255, "Manuf. Eqpt description")},
              {},
              {References("Currency", "Currencie", "ISOCODE"), References("UnitOfMeasure", "Measure", "MEASURECODE")}),
        Table("Defaults_dbVersion", {Double("dbVersion")}),
        Table("Rec_Config_ID",
              {Long("SpirEquipID"), Long("SparePartID"), Long("SpirId"), Long("PrintID"), Long("SupplId")}),
        Table("SetGridfrmCodeSpParts",
              {YesNo("MaterialGroup"), YesNo("EqMfrPartNo"), YesNo("NameEqptMfr"), YesNo("EqptMfrCode"),
               YesNo("EqAbbrevName"), YesNo("OrgMfrPartNo"), YesNo("NameOriginalMfr"), YesNo("OrgMfrCode"),
               YesNo("OrgAbbrevName"), YesNo("AdvisorInfo"), YesNo("PartInd")}),
        Table("ExportSpSets", exportColumns, {PrimaryKey({"SET_ID"}, "PK_SET_ID")}),
        Table("ProgressControl", QList<FieldDef>{Long("SpirID")} + Series("Status", 0, 4, Text({})),
              {IndexOn({"SpirID"})}),
        Table("ProgressControlIndicator", QList<FieldDef>{Integer("SpirId")} + Series("Indicator", 0, 4, Text({}, 1)),
              {IndexOn({"SpirId"})}),
        Table("ProgressControlDate", QList<FieldDef>{Integer("SpirId")} + Series("ProgressDate", 0, 4, Date({})),
              {IndexOn({"SpirId"})}),
        Table("StockProposFrm", {Key(Long("SPIRID")),    Text("ProposalNumber"), Text("OPCONUMBER"),
                                 Text("Status"),         Text("DateRequired"),   Text("DrawingNumber"),
                                 Text("EquipmentNo"),    Text("TypeSize"),       Text("DepartRegNumber"),
                                 Text("TAGNumber"),      Text("SerialNumber"),   Text("StoreNumber"),
                                 Text("UnitsInstalled"), Text("Code"),           Text("ReasonProposal"),
                                 Long("Requisitioner"),  Long("Originator"),     Long("SparesCoordinator"),
                                 Long("AppSuppDepartm"), Long("Standardiser"),   Long("Buyer")},
              {PrimaryKey({"SPIRID"})}),
    };
}

QList<TableDef> WorkTables()
{
    // Shorthand for text columns numbered 1 to 7: sevenEach("EqType", 72) gives EqType1 to
    // EqType7, each 72 wide.
    const auto sevenEach = [](const QString& prefix, int size) { return Series(prefix, 1, 7, Text({}, size)); };
    // Rows for the reports, with no references declared, so IndexReferences adds nothing to them.
    // Temp_Report_1 to Temp_Report_5 carry a print job number that keeps the rows of different
    // jobs apart; Temp_Report_6 to Temp_Report_9 have no such column, so their rows cannot be told
    // apart by job. Temp_Report_1 comes to 52 columns: two numbers, seven NoUnits, six text series
    // of seven, and the page number. Temp_Report_9 has column names with spaces, which SQL has to
    // put in brackets.
    return {
        Table("Temp_Report_1",
              QList<FieldDef>{AutoNumber("PrintID1"), Long("PrintJobID1")} + Series("NoUnits", 1, 7, Long({})) +
                  sevenEach("EqModel", OpenTextSize) + sevenEach("EqType", 72) + sevenEach("EqOrderNo", OpenTextSize) +
                  sevenEach("EqTagNo", OpenTextSize) + sevenEach("OrderNo", OpenTextSize) +
                  sevenEach("Classif", OpenTextSize) + QList<FieldDef>{Integer("PageNumber")},
              {IndexOn({"PrintJobID1"})}),
        Table(
            "Temp_Report_2",
            QList<FieldDef>{AutoNumber("PrintID2"), Long("PrintJobID2"), Integer("PageNumber")} +
                Series("NoEq", 1, 7, Double({})) +
                QList<FieldDef>{
                    Text("TotalNo"),           Integer("ItemNo"),      Text("PartDescription"), Text("ManufName", 30),
                    Text("OrigManufName", 30), Text("PartNo"),         Text("OrigPartNo"),      Text("UOM"),
                    Text("UnitPrice"),         Text("TotalPrice"),     Text("Currency"),        Long("DelivTime"),
                    Text("AdvInit", 50),       Text("AdvComm", 50),    Text("AdvNorm", 50),     Text("AdvAdvInit", 50),
                    Text("AdvAdvCom", 50),     Text("AdvAdvNorm", 50), Text("Orderqnty", 50),   Text("TotalSparePrice"),
                    Text("DrawNo", 30),        Text("PosNo", 7)},
            {IndexOn({"PrintJobID2"})}),
        Table("Temp_Report_3",
              {Long("SpirReceived"), Integer("SpirNotReceived"), Long("SpirUnderReview"), Long("SpirWithAdvice"),
               Long("SpirWithOrderQty"), Long("SpirCompleted"), Long("ItemsReceived"), Long("ItemsWithAdvice"),
               Long("ItemsWithOrderQty"), Long("ItemsCompleted"), Long("SPIRTOTAAL"), Long("ITEMSTOTAAL"),
               Long("SpirWithArticle"), Long("SpareWithArticle"), Long("PrintJobId"), Text("ProjectName")}),
        Table("Temp_Report_4",
              {Long("ID"), Text("Eqpt_Order_No"), Text("Supplier", 30), Text("Comments"), Long("PrintJobId"),
               Double("SupplierPurchased"), Double("SupplierValue"), Long("NoItems")}),
        Table("Temp_Report_5",
              {Key(Long("SpirId")), Key(Long("PrintJobId")), Double("SupplInit"), Double("SupplNorm"),
               Double("AdvInit"), Double("AdvNorm"), Double("SavingsInit")},
              {PrimaryKey({"PrintJobId", "SpirId"})}),
        Table("Temp_Report_6",
              {Text("SPIRID"), Text("SPIRDESCRIP"), Text("Name"), Text("SupplRef"), Text("SubmitDateSuppl"),
               Text("LastRevision"), Text("Purchaseorder"), Text("Projectname")}),
        Table("Temp_Report_7",
              {Text("SPIREQUIPID"), Text("name"), Text("EQUIPMODEL"), Text("EQUIPTYPE", 72), Text("NumberUnits"),
               Text("SerialNumber"), Text("TagNumber"), Text("PurchaseOrder"), Text("ProjectName")}),
        Table("Temp_Report_8", {Text("PROJECTCODE"), Text("SpareSPIREQUIPID"), Text("EQUIPMODEL"), Text("SPIRDescrip"),
                                Text("supplOrderNumb"), Text("Name"), Text("ManufactOrderNo"), Text("Manufact"),
                                Text("SpareDescr"), Text("SupplPrice"), Text("Purchaseorder"), Text("SPAREPARTID"),
                                Text("SPIRID"), Text("Projectname"), Long("QuantPur"), Text("AdvArtNo", 18)}),
        Table("Temp_Report_9", {Text("Eqpt Mfr part no"), Text("Article number"), Text("Description"),
                                Text("Original part no"), Text("Original Manufacturer"), Text("Equipment Manufacturer"),
                                Text("Eqpt Purch Order"), Text("Project Name"), Text("Min Stock")}),
        Table("Temp_Units_Updated", {Long("SerialID"), Text("SerialNumber", 30), Text("TAGNumber", 30),
                                     Double("SpirEquipID"), Text("OperatorEquipNumber", 40), Long("ParentID")}),
        // Only the conversion of old files copies this table; its columns are not known, so it takes
        // whatever the old file holds in untyped columns.
        Table("Secure_Advisor", Series("Field", 1, 8, Memo({}))),
    };
}

// Must not call SchemaTables or SchemaTable, not even indirectly through SeedRows: it runs while
// the static list there is being initialised, and entering that initialisation again is undefined
// behaviour.
QList<TableDef> BuildSchema()
{
    // CreateDatabase makes the tables in this order, so the group that is referred to stands
    // first. A new table with a reference has to follow the table it names.
    QList<TableDef> tables = ReferenceTables() + DocumentTables() + SettingsTables() + WorkTables();
    // Runs over the joined list by reference, so the added indexes land in the tables that are
    // returned, and a table added to any group is covered without further work.
    for (TableDef& table : tables)
        IndexReferences(table);
    return tables;
}

} // namespace

const QList<db::TableDef>& SchemaTables()
{
    // Initialised once, even when several threads make the first call together, and unchanged
    // until the program ends. References and pointers into it therefore stay valid for callers.
    static const QList<db::TableDef> tables = BuildSchema();
    return tables;
}

// Searches from the front and returns the first match, so "spir" finds SPIR. Names that differ
// only in case would hide one another and must not both be declared. BuildSeedRows reads the
// fields of SetGridfrmCodeSpParts straight from the result, so that table has to stay declared
// under this name.
const db::TableDef* SchemaTable(const QString& name)
{
    // SchemaTables returns a reference to the lasting list, so the address handed out is that of
    // the stored table and not of a copy.
    for (const db::TableDef& table : SchemaTables())
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

// Looks at the field types alone and not at the indexes, so the numbered column counts wherever it
// stands and whether or not a primary key is listed. COMPANY and HistSpir give true; SPIR gives
// false, because its key is a plain Long that the program hands out.
bool HasAutoNumberKey(const db::TableDef& table)
{
    for (const db::FieldDef& field : table.fields)
        if (field.type == db::FieldType::AutoNumber)
            return true;
    return false;
}

} // namespace quorvel
