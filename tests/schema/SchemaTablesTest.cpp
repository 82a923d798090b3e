#include "schema/SchemaTables.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace
{

QString Describe(const db::FieldDef& f)
{
    static const char* const names[] = {"Text",   "Memo",   "Byte",     "Integer", "Long", "AutoNumber",
                                        "Single", "Double", "Currency", "Date",    "YesNo"};
    QString type = QLatin1String(names[int(f.type)]);
    if (f.type == db::FieldType::Text && f.size != 255)
        type += QStringLiteral("(%1)").arg(f.size);
    return f.name + QLatin1Char(' ') + type;
}

// Every table in order with its columns, their Jet types and widths ("Text" alone: 255 characters).
TEST(SchemaTables, DeclareEveryTableWithItsColumnsTypesAndWidths)
{
    const QList<std::pair<QString, QString>> expected = {
        {"Project",
         "ProjectCode Text, ProjectName Text(24), Operating Text(20), Plant Text, PlantNo Text, PasswordProj "
         "Text(10), Budget Currency, LastOpened Date, LOGO Text, AbbrevName YesNo, UCaseDescr YesNo, Preview "
         "YesNo, AbbHeight Long, ObjHeight Long, Srange Text(17), Erange Text(17), Addition Integer"},
        {"COMPANY", "COMPANYID AutoNumber, Name Text(30), CleanName Text(30), Address1 Text(19), Address2 "
                    "Text(19), Address3 Text(19), Country Text(20), Phone Text(25), Fax Text(25), FocalPoint "
                    "Text(20), EMail Text(50), SupplierCode Text"},
        {"Person", "PersonsID AutoNumber, PersonsName Text(20), Department Text(10), Phone Text(25), Fax "
                   "Text(25), EMail Text(50)"},
        {"OrigSpareManuf", "CompanyName Text(30), SupplierCode Text"},
        {"Abbrevsuppl", "SupplCode Text, AbbrevSupplName Text, FullName Text"},
        {"ObjectType", "ObjType Text(10), ObjText Text(20)"},
        {"Currencie", "ISOCODE Text(3), DESCRIPTION Text(25), EXCHANGERATE Double, CURRENCYDATE Date"},
        {"Measure", "MEASURECODE Text(4), DESCRIPTION Text(20)"},
        {"Material", "GROUPCODE Text(9), DESCRIPTION Text(40)"},
        {"Classif", "CLASSIFCODE Text(2), CLASSIFDESCR Text"},
        {"TypeIndicator", "INDEX Text(2), DESCRIPTION Text(20)"},
        {"PartIndicator", "SIGNIFCODE Text, SIGNIFDESCR Text"},
        {"CONSUMPTIONRATE", "cr_INDEX Long, DESCRIPTION Text"},
        {"PURCHASECOST", "INDEX Long, MINIMUM Text"},
        {"LEADTIME", "INDEX Long, MINIMUM Text"},
        {"PENALTYCOST", "INDEX Long, MINIMUM Text"},
        {"SPIR", "SPIRID Long, ProjectCode Text, PurchaseOrder Text(18), EquipmSuppl Long, FocalPointSuppl "
                 "Text, SupplRef Text(10), SPIRDescrip Text(18), Remarks Text(135), SubmitDateSuppl Date, "
                 "LastRevision Text, SPIRIDSuppl Long, SpareItems Long, AdvSpirNo Text, SparePartAdvisor "
                 "Text, OrgCurrency Text(3), ExportProgressControl YesNo"},
        {"HistSpir", "HistID AutoNumber, SPIRID Long, dDate Date, OldRevision Text, Remark Text(132), "
                     "Hist_Project Text(24), Hist_Oper_Company Text(20), Hist_Plant Text(15), Hist_Plant_No "
                     "Text(10), Hist_Currency Text(3), Hist_ExchangeRate Double, Price_adjustment Double"},
        {"SPIREQUIP",
         "SPIREQUIPID Long, SPIRID Long, ParentEquip Long, EquipModel Text(40), EquipType Text(72), "
         "EquipManuf Long, EquipOrderRef Text(10), NumberUnits Long, PathToDoc Text(250), BulkIndicator "
         "YesNo, ClassifCode Text(2), EquipmentNo Text(18), UnitNo Text(10), PenaltyCost Text, TagNumber "
         "Text, CheckField YesNo, ObjectType Text(10), EquipBoM Text(100)"},
        {"SerialSpirEquip", "SerialID AutoNumber, SpirEquipID Long, SerialNumber Text(30), TAGNumber "
                            "Text(30), OperatorEquipNumber Text(40), ParentID Long, SerialID_Temp Long"},
        {"SparePart", "SparePartID Long, SpareDescr Text(40), Manufact Text(30), ManufactClean Text, "
                      "ManufactOrderNo Text(40), ManufactOrderNoClean Text(40), Measure Text(4), Dimension "
                      "Text(32), SparePartMaterial Text(40), Hazardous Text(40), ShelfLife Text(18), "
                      "UserDef1 Text, UserDef2 Text(60), AdvArtNo Text(18), TypeIndicator Text(2), Material "
                      "Text(9), MinimalStock Double, EmergencyStock Double, ActualStock Double"},
        {"SpareSuppl",
         "SpareSupplID Long, SparePartID Long, SupplSpirID Long, CompanyID Long, SupplOrderNumb Text(40), "
         "SupplOrderNumbClean Text(40), SupplPrice Double, Currency Text(3), SupplDelivTime Long, "
         "LeadTimeType Text, LeadTime Double, SupplDate Date, SupplSpareID Text, CheckField YesNo"},
        {"SPARESPIREQUIP", "SpareSpirEquipID AutoNumber, SPIREQUIPID Long, SparePartID Long, NoPartsEquip "
                           "Long, DrawNo Text(30), PosNo Text(7), URLTechSpec Text, URLManufDraw Text, "
                           "URLTechManual Text, ConsumsRate Long, PartIndic Text, CheckField YesNo"},
        {"SpirSpare",
         "SPIRID Long, SparePartID Long, SupplierID Long, SPIRItemNo Long, SupplCom Text, SupplInit Text, "
         "SupplNorm Text, AdvCom Text(8), AdvInit Text(8), AdvNorm Text(8), OrderQnty Text, Status YesNo, "
         "Ordered Date, TotalUnits Long, CheckField YesNo, Dubbele YesNo, sparepartdescr Text(100)"},
        {"DEFAULTS", "SupplierCompany Long, FocalPointName Text, Currency Text(3), UnitOfMeasure Text(4), "
                     "UserDefLabel1 Text(25), UserDefLabel2 Text(25), ArticleMask Text(18), dbVersion Long, "
                     "ProgressControlIndicatorA Text(20), ProgressControlIndicatorB Text(20), "
                     "ProgressControlIndicatorC Text(20), NrImportedAdvisorSPIR Long, NrImportedSupplierSPIR "
                     "Long, ObjButton1 Text, ObjButton2 Text, ObjButton3 Text, ObjButton4 Text"},
        {"Defaults_dbVersion", "dbVersion Double"},
        {"Rec_Config_ID", "SpirEquipID Long, SparePartID Long, SpirId Long, PrintID Long, SupplId Long"},
        {"SetGridfrmCodeSpParts", "MaterialGroup YesNo, EqMfrPartNo YesNo, NameEqptMfr YesNo, EqptMfrCode "
                                  "YesNo, EqAbbrevName YesNo, OrgMfrPartNo YesNo, NameOriginalMfr YesNo, "
                                  "OrgMfrCode YesNo, OrgAbbrevName YesNo, AdvisorInfo YesNo, PartInd YesNo"},
        {"ExportSpSets",
         "SET_ID AutoNumber, Name Text, SPIRDescrip YesNo, SupplRef YesNo, SpareDescr YesNo, Manufact YesNo, "
         "ManufactOrderNo YesNo, ManufactCode YesNo, SupplOrderName YesNo, SupplOrderNumb YesNo, "
         "SupplOrderCode YesNo, dimension YesNo, sparepartmaterial YesNo, hazardous YesNo, ShelfLife YesNo, "
         "userdef1 YesNo, userdef2 YesNo, AdvArtNo YesNo, TypeIndicator YesNo, Material YesNo, Currency "
         "YesNo, SupplPrice YesNo, SupplDelivTime YesNo, SPIRItemNo YesNo, SupplCom YesNo, SupplInit YesNo, "
         "SupplNorm YesNo, AdvCom YesNo, AdvInit YesNo, AdvNorm YesNo, OrderQnty YesNo, MinimalStock YesNo, "
         "EmergencyStock YesNo, TotUnits YesNo, Measure YesNo"},
        {"ProgressControl",
         "SpirID Long, Status0 Text, Status1 Text, Status2 Text, Status3 Text, Status4 Text"},
        {"ProgressControlIndicator", "SpirId Integer, Indicator0 Text(1), Indicator1 Text(1), Indicator2 "
                                     "Text(1), Indicator3 Text(1), Indicator4 Text(1)"},
        {"ProgressControlDate", "SpirId Integer, ProgressDate0 Date, ProgressDate1 Date, ProgressDate2 Date, "
                                "ProgressDate3 Date, ProgressDate4 Date"},
        {"StockProposFrm",
         "SPIRID Long, ProposalNumber Text, OPCONUMBER Text, Status Text, DateRequired Text, DrawingNumber "
         "Text, EquipmentNo Text, TypeSize Text, DepartRegNumber Text, TAGNumber Text, SerialNumber Text, "
         "StoreNumber Text, UnitsInstalled Text, Code Text, ReasonProposal Text, Requisitioner Long, "
         "Originator Long, SparesCoordinator Long, AppSuppDepartm Long, Standardiser Long, Buyer Long"},
        {"Temp_Report_1",
         "PrintID1 AutoNumber, PrintJobID1 Long, NoUnits1 Long, NoUnits2 Long, NoUnits3 Long, NoUnits4 Long, "
         "NoUnits5 Long, NoUnits6 Long, NoUnits7 Long, EqModel1 Text, EqModel2 Text, EqModel3 Text, EqModel4 "
         "Text, EqModel5 Text, EqModel6 Text, EqModel7 Text, EqType1 Text(72), EqType2 Text(72), EqType3 "
         "Text(72), EqType4 Text(72), EqType5 Text(72), EqType6 Text(72), EqType7 Text(72), EqOrderNo1 Text, "
         "EqOrderNo2 Text, EqOrderNo3 Text, EqOrderNo4 Text, EqOrderNo5 Text, EqOrderNo6 Text, EqOrderNo7 "
         "Text, EqTagNo1 Text, EqTagNo2 Text, EqTagNo3 Text, EqTagNo4 Text, EqTagNo5 Text, EqTagNo6 Text, "
         "EqTagNo7 Text, OrderNo1 Text, OrderNo2 Text, OrderNo3 Text, OrderNo4 Text, OrderNo5 Text, OrderNo6 "
         "Text, OrderNo7 Text, Classif1 Text, Classif2 Text, Classif3 Text, Classif4 Text, Classif5 Text, "
         "Classif6 Text, Classif7 Text, PageNumber Integer"},
        {"Temp_Report_2",
         "PrintID2 AutoNumber, PrintJobID2 Long, PageNumber Integer, NoEq1 Double, NoEq2 Double, NoEq3 "
         "Double, NoEq4 Double, NoEq5 Double, NoEq6 Double, NoEq7 Double, TotalNo Text, ItemNo Integer, "
         "PartDescription Text, ManufName Text(30), OrigManufName Text(30), PartNo Text, OrigPartNo Text, "
         "UOM Text, UnitPrice Text, TotalPrice Text, Currency Text, DelivTime Long, AdvInit Text(50), "
         "AdvComm Text(50), AdvNorm Text(50), AdvAdvInit Text(50), AdvAdvCom Text(50), AdvAdvNorm Text(50), "
         "Orderqnty Text(50), TotalSparePrice Text, DrawNo Text(30), PosNo Text(7)"},
        {"Temp_Report_3",
         "SpirReceived Long, SpirNotReceived Integer, SpirUnderReview Long, SpirWithAdvice Long, "
         "SpirWithOrderQty Long, SpirCompleted Long, ItemsReceived Long, ItemsWithAdvice Long, "
         "ItemsWithOrderQty Long, ItemsCompleted Long, SPIRTOTAAL Long, ITEMSTOTAAL Long, SpirWithArticle "
         "Long, SpareWithArticle Long, PrintJobId Long, ProjectName Text"},
        {"Temp_Report_4", "ID Long, Eqpt_Order_No Text, Supplier Text(30), Comments Text, PrintJobId Long, "
                          "SupplierPurchased Double, SupplierValue Double, NoItems Long"},
        {"Temp_Report_5", "SpirId Long, PrintJobId Long, SupplInit Double, SupplNorm Double, AdvInit Double, "
                          "AdvNorm Double, SavingsInit Double"},
        {"Temp_Report_6", "SPIRID Text, SPIRDESCRIP Text, Name Text, SupplRef Text, SubmitDateSuppl Text, "
                          "LastRevision Text, Purchaseorder Text, Projectname Text"},
        {"Temp_Report_7", "SPIREQUIPID Text, name Text, EQUIPMODEL Text, EQUIPTYPE Text(72), NumberUnits "
                          "Text, SerialNumber Text, TagNumber Text, PurchaseOrder Text, ProjectName Text"},
        {"Temp_Report_8",
         "PROJECTCODE Text, SpareSPIREQUIPID Text, EQUIPMODEL Text, SPIRDescrip Text, supplOrderNumb Text, "
         "Name Text, ManufactOrderNo Text, Manufact Text, SpareDescr Text, SupplPrice Text, Purchaseorder "
         "Text, SPAREPARTID Text, SPIRID Text, Projectname Text, QuantPur Long, AdvArtNo Text(18)"},
        {"Temp_Report_9", "Eqpt Mfr part no Text, Article number Text, Description Text, Original part no "
                          "Text, Original Manufacturer Text, Equipment Manufacturer Text, Eqpt Purch Order "
                          "Text, Project Name Text, Min Stock Text"},
        {"Temp_Units_Updated", "SerialID Long, SerialNumber Text(30), TAGNumber Text(30), SpirEquipID "
                               "Double, OperatorEquipNumber Text(40), ParentID Long"},
        {"Secure_Advisor", "Field1 Memo, Field2 Memo, Field3 Memo, Field4 Memo, Field5 Memo, Field6 Memo, "
                           "Field7 Memo, Field8 Memo"},
    };
    ASSERT_EQ(SchemaTables().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const db::TableDef& table = SchemaTables()[i];
        QStringList columns;
        for (const db::FieldDef& f : table.fields)
            columns << Describe(f);
        EXPECT_EQ(table.name, expected[i].first);
        EXPECT_EQ(columns.join(QStringLiteral(", ")), expected[i].second) << table.name.toStdString();
    }
}

TEST(SchemaTables, FindsATableWhateverTheCaseOfItsName)
{
    ASSERT_NE(SchemaTable("spirequip"), nullptr);
    EXPECT_EQ(SchemaTable("spirequip")->name, QStringLiteral("SPIREQUIP"));
    EXPECT_EQ(SchemaTable("NoSuchTable"), nullptr);
}

} // namespace
