/*
 * Checks that text lines of the supplier and advisor exchange files are read into the right values
 * or end in the right error number. Each test builds a line from a map of field positions, wraps
 * it in an ExchangeRecord with the expected field count and passes it to a reader; the result is
 * turned back into text and compared. The made-up values carry their own position, so a field read
 * from the wrong place shows which one was taken. The advisor tests repeat this for three file
 * versions, driven by tables of positions. The tests share no state and can run in any order.
 */
#include "exchange/AdvisorImportRecords.h"
#include "exchange/AdvisorRecords.h"
#include "exchange/ExchangeFile.h"
#include "exchange/SupplierImportRecords.h"
#include "platform/runtime/Error.h"
#include "support/ErrorNumber.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace quorvel::test {
namespace {

using advisor::AdvisorPartLine;
using advisor::AdvisorSpirRecord;
using advisor::ImportVersion;

// A record line of `count` fields: each field as given, the others empty.
QString recordLine(int count, const std::map<int, QString>& fields)
{
    // A semicolon follows each field, the last one too, so a count of 3 with only field 0 set to
    // "a" gives "a;;;". Values go in unescaped: one that held a semicolon would shift the fields
    // after it. Entries at or beyond the count are dropped silently.
    QString line;
    for (int i = 0; i < count; ++i) {
        // Looked up with find because the map is const; operator[] would also add the missing
        // entries.
        const auto it = fields.find(i);
        line += (it == fields.end() ? QString() : it->second) + u';';
    }
    return line;
}

// Null gets a text of its own so that a test can tell an empty field from a real 0. Numbers print
// with at most six significant digits, enough for the values used here, such as 2.5 or 1094.
QString number(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("Null") : QString::number(value.toDouble());
}

// Uses the same format as dateAt, so that the two texts can be compared directly; an empty date
// shows as "Null".
QString date(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("Null") : value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
}

// The order is that of the file, where the nine fields lie next to each other: 35 to 43 for the
// manufacturer and 44 to 52 for the supplier of a part line. The supplier code is left out, as the
// supplier line has no expected value for it.
QStringList company(const CompanyFields& c)
{
    return {c.Name, c.Address1, c.Address2, c.Address3, c.Fax, c.FocalPoint, c.Country, c.Phone, c.EMail};
}

// A supplier part line, field by field as the file holds it, the values as the import takes them.
QStringList describe(const SupplierPartLine& l)
{
    // The order has to stay in step with the expected list in EveryFieldLandsInItsValue, which is
    // compared as a whole. Positions 6, 25 and 53 have no member here. A value added to the line
    // needs an entry in both places.
    return QStringList{l.code,
                       l.orderRef,
                       number(l.numberUnits),
                       l.equipType,
                       l.equipModel,
                       l.pathToDoc,
                       l.serialNumber,
                       l.tagNumber,
                       l.description,
                       l.origManufacturer,
                       l.manufacturerPartNo,
                       l.dimension,
                       l.hazardous,
                       l.shelfLife,
                       l.userDef1,
                       l.userDef2,
                       l.measure,
                       QString::number(l.price),
                       l.supplierPartNo,
                       l.supplierSpareId,
                       number(l.deliveryTime),
                       number(l.leadTime),
                       l.leadTimeType,
                       l.currency,
                       number(l.partsPerUnit),
                       l.drawNo,
                       l.posNo,
                       l.supplCom,
                       l.supplInit,
                       l.supplNorm,
                       QString::number(l.itemNo),
                       QString::number(l.fileEquipId),
                       QString::number(l.fileParentEquipId)} +
           company(l.manufacturer) + company(l.supplier) +
           QStringList{l.material,
                       l.urlTechSpec,
                       l.urlManufDraw,
                       l.urlTechManual,
                       l.bulk ? QStringLiteral("bulk") : QStringLiteral("single"),
                       QString::number(l.fileUnitId),
                       QString::number(l.fileParentUnitId)};
}

// The fields of a complete supplier part line: each text field names its own number.
std::map<int, QString> supplierPartFields()
{
    std::map<int, QString> fields;
    // Fills all positions with text first; the numeric ones are then overwritten below, since the
    // reader raises a type mismatch for text such as "t32" in a field like the item number.
    for (int i = 0; i < PartLineFields; ++i)
        fields[i] = QStringLiteral("t") + QString::number(i);
    fields[0] = QStringLiteral("0030");
    fields[2] = QStringLiteral("3");
    // The price is held in thousandths: 123456 stands for 123.456, which the reader rounds to
    // 123.46.
    fields[18] = QStringLiteral("123456");
    fields[21] = QStringLiteral("14");
    fields[22] = QStringLiteral("2.5");
    fields[26] = QStringLiteral("4");
    fields[32] = QStringLiteral("7");
    fields[33] = QStringLiteral("11");
    fields[34] = QStringLiteral("10");
    // The bulk flag is -1 for true and 0 for false.
    fields[58] = QStringLiteral("-1");
    fields[59] = QStringLiteral("21");
    fields[60] = QStringLiteral("20");
    return fields;
}

// A swap or a shift by one position fails this test, because neighbouring text fields differ by
// their number. The second half covers the fields that may be left empty.
TEST(SupplierPartLineReader, EveryFieldLandsInItsValue)
{
    std::map<int, QString> fields = supplierPartFields();
    // The texts t6, t25 and t53 are in the line but missing from this list: the reader takes
    // nothing from those positions that describe shows. Field 18 appears as 123.46 and field 58 as
    // "bulk".
    const QStringList full = {"0030", "t1",  "3",   "t3",  "t4",  "t5",     "t7",  "t8",   "t9",  "t10", "t11", "t12",
                              "t13",  "t14", "t15", "t16", "t17", "123.46", "t19", "t20",  "14",  "2.5", "t23", "t24",
                              "4",    "t27", "t28", "t29", "t30", "t31",    "7",   "11",   "10",  "t35", "t36", "t37",
                              "t38",  "t39", "t40", "t41", "t42", "t43",    "t44", "t45",  "t46", "t47", "t48", "t49",
                              "t50",  "t51", "t52", "t54", "t55", "t56",    "t57", "bulk", "21",  "20"};
    EXPECT_EQ(describe(ReadSupplierPartLine(ExchangeRecord(recordLine(PartLineFields, fields), PartLineFields))), full);

    // The fields that may be empty: a line of an equipment without a spare part.
    for (const int i : {2, 9, 18, 21, 22, 26, 58, 59, 60})
        fields[i] = i == 18 || i == 58 ? QStringLiteral("0") : QString();
    // Price and bulk flag were set to 0 instead of being emptied, because an empty text in either
    // is a type mismatch.
    const SupplierPartLine l = ReadSupplierPartLine(ExchangeRecord(recordLine(PartLineFields, fields), PartLineFields));
    // The supplier's name and the part numbers are still filled in this line, so they alone must
    // not make it count as having a spare part.
    EXPECT_FALSE(l.hasSparePart());
    // Empty quantities and times stay Null and do not become 0, whereas the empty unit ids checked
    // further down do read as 0.
    EXPECT_EQ(number(l.numberUnits), QStringLiteral("Null"));
    EXPECT_EQ(number(l.deliveryTime), QStringLiteral("Null"));
    EXPECT_EQ(number(l.leadTime), QStringLiteral("Null"));
    EXPECT_EQ(number(l.partsPerUnit), QStringLiteral("Null"));
    EXPECT_EQ(l.price, 0);
    EXPECT_FALSE(l.bulk);
    EXPECT_EQ(l.fileUnitId, 0);
    EXPECT_EQ(l.fileParentUnitId, 0);
}

TEST(SupplierPartLineReader, FieldsTakenAsTheirKindWants)
{
    // Each case turns its value into text, so that one table can hold strings, prices, whole
    // numbers and the flag. Texts lose their outer blanks, "|" becomes a blank and "@#@#" becomes
    // the semicolon that could not stand in a field itself. The item number 2.5 gives 2, and a
    // unit id takes its leading digits, "12abc" giving 12 and "none" giving 0.
    const struct {
        int field;
        const char* text;
        std::function<QString(const SupplierPartLine&)> value;
        const char* expected;
    } cases[] = {
        {0, " 0030 ", [](const SupplierPartLine& l) { return l.code; }, "0030"},
        {9, "  O'Neil a|b ", [](const SupplierPartLine& l) { return l.description; }, "O'Neil a b"},
        {9, "A@#@#B", [](const SupplierPartLine& l) { return l.description; }, "A;B"},
        {18, "1500", [](const SupplierPartLine& l) { return QString::number(l.price); }, "1.5"},
        {18, "0", [](const SupplierPartLine& l) { return QString::number(l.price); }, "0"},
        {32, " 2.5 ", [](const SupplierPartLine& l) { return QString::number(l.itemNo); }, "2"},
        {58, "0", [](const SupplierPartLine& l) { return QString::number(l.bulk); }, "0"},
        {59, "12abc", [](const SupplierPartLine& l) { return QString::number(l.fileUnitId); }, "12"},
        {59, "none", [](const SupplierPartLine& l) { return QString::number(l.fileUnitId); }, "0"},
    };
    for (const auto& c : cases) {
        // Starts from a complete line for each case, so that the one replaced field is the sole
        // difference and no earlier case carries over.
        std::map<int, QString> fields = supplierPartFields();
        fields[c.field] = QString::fromUtf8(c.text);
        const SupplierPartLine l =
            ReadSupplierPartLine(ExchangeRecord(recordLine(PartLineFields, fields), PartLineFields));
        EXPECT_EQ(c.value(l), QString::fromUtf8(c.expected)) << "field " << c.field << ": " << c.text;
    }
}

TEST(SupplierPartLineReader, AFieldThatIsNoNumberEndsTheReadWithItsError)
{
    // Covers the two ways a number can fail: text that is no number, and a number too large for
    // its type. The item number is limited to 32 bits, so 3000000000 exceeds 2147483647; the bulk
    // flag is limited to 16 bits, so 32768 and -32769 lie just outside its range. The number of
    // units may be empty, yet "two" is still refused.
    const struct {
        int field;
        const char* text;
        int error;
    } cases[] = {
        {18, "", runtime::Error::TypeMismatch},       {18, "12kg", runtime::Error::TypeMismatch},
        {32, "", runtime::Error::TypeMismatch},       {33, "x", runtime::Error::TypeMismatch},
        {34, "", runtime::Error::TypeMismatch},       {2, "two", runtime::Error::TypeMismatch},
        {32, "3000000000", runtime::Error::Overflow}, {58, "", runtime::Error::TypeMismatch},
        {58, "32768", runtime::Error::Overflow},      {58, "-32769", runtime::Error::Overflow},
    };
    for (const auto& c : cases) {
        std::map<int, QString> fields = supplierPartFields();
        fields[c.field] = QString::fromUtf8(c.text);
        // Built outside the lambda, so that the error number caught below can come only from the
        // reader and not from splitting the line.
        const ExchangeRecord record(recordLine(PartLineFields, fields), PartLineFields);
        EXPECT_EQ(errorNumberOf([&] { ReadSupplierPartLine(record); }), c.error)
            << "field " << c.field << ": " << c.text;
    }
    std::map<int, QString> fields = supplierPartFields();
    // The lowest 16-bit value is still accepted; the expected 0 means that no error was raised.
    fields[58] = QStringLiteral("-32768");
    EXPECT_EQ(errorNumberOf(
                  [&] { ReadSupplierPartLine(ExchangeRecord(recordLine(PartLineFields, fields), PartLineFields)); }),
              0);
}

// --- The advisor file's versions -----------------------------------------------------------------

// Where a version holds a field: 502, 602, 702; -1 where it lacks it.
struct Positions {
    // Positions count from 0, as in the map given to recordLine.
    int v502;
    int v602;
    int v702;

    int of(ImportVersion version) const
    {
        // V702 leaves the switch so that the function ends in a return on every path. There is no
        // default, which lets a compiler warn about an enumerator without a case; until one is
        // added, such a version would use the V702 position.
        switch (version) {
        case ImportVersion::V502: return v502;
        case ImportVersion::V602: return v602;
        case ImportVersion::V702: break;
        }
        return v702;
    }
};

// The date a date field at this position holds in the lines of these tests.
QString dateAt(int position)
{
    // Gives each position its own valid date: 7 becomes 2000/01/08 and 49 becomes 2000/02/19. A
    // date read from the neighbouring field is therefore off by one day.
    return QDate(2000, 1, 1).addDays(position).toString(QStringLiteral("yyyy/MM/dd"));
}

// A line of the version's field count where each field holds 1000 + its position, the code and the
// date fields (at the positions given) excepted.
QString versionLine(int count, const QString& code, std::initializer_list<int> datePositions)
{
    std::map<int, QString> fields;
    // Plain numbers serve as text, as whole numbers and as decimals alike, so one filling suits
    // all fields but the dates. The largest, 1094, also fits the 16-bit bulk indicator.
    for (int i = 1; i < count; ++i)
        fields[i] = QString::number(1000 + i);
    for (const int i : datePositions)
        fields[i] = dateAt(i);
    // Set last, so the code wins even if 0 were passed as a date position.
    fields[0] = code;
    return recordLine(count, fields);
}

// The name only labels a failure; isDate picks which of the two fillings of versionLine to expect.
struct MappedField {
    const char* name;
    Positions at;
    bool isDate;
};

template <class Record>
void expectFieldsAt(const Record& record, ImportVersion version,
                    std::initializer_list<std::pair<MappedField, std::function<QString(const Record&)>>> fields)
{
    for (const auto& [field, value] : fields) {
        // For the positions {-1, 13, 84}, V502 expects an empty text, V602 expects "1013" and V702
        // expects "1084". Testing for -1 first matters, as 1000 + at would otherwise give a
        // misleading "999".
        const int at = field.at.of(version);
        const QString expected = at < 0 ? QString() : field.isDate ? dateAt(at) : QString::number(1000 + at);
        EXPECT_EQ(value(record), expected) << field.name << " in version " << int(version);
    }
}

// The order matters: the field count test pairs these with its own arrays by index.
constexpr ImportVersion Versions[] = {ImportVersion::V502, ImportVersion::V602, ImportVersion::V702};

TEST(AdvisorRecordReaders, EachVersionHasItsFieldCounts)
{
    // Each count is one more than the highest position in the tables below: 83, 91 and 94 for part
    // lines, and 26, 28 and 28 for SPIR records.
    const int lines[] = {84, 92, 95};
    const int spirs[] = {27, 29, 29};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(advisor::LineRecordFieldCount(Versions[i]), lines[i]);
        EXPECT_EQ(advisor::SpirRecordFieldCount(Versions[i]), spirs[i]);
    }
}

// V702 keeps the V502 positions in this table and appends its extra fields from 84 on, while V602
// inserts them in between. The V602 offset therefore grows along the line: serial number 13 to 14,
// manufacturer code 78 to 81, unit id 82 to 89.
TEST(AdvisorRecordReaders, LineFieldsAreReadFromTheirVersionsPositions)
{
    using L = AdvisorPartLine;
    // These helpers turn a member pointer into a function that gives the member as text. The
    // pointer is captured by value, because the returned lambda outlives the helper's parameter.
    auto text = [](QString L::*member) { return [member](const L& l) { return l.*member; }; };
    auto whole = [](qint32 L::*member) { return [member](const L& l) { return QString::number(l.*member); }; };
    auto variant = [](QVariant L::*member) { return [member](const L& l) { return number(l.*member); }; };
    auto dateOf = [](QVariant L::*member) { return [member](const L& l) { return date(l.*member); }; };
    for (const ImportVersion version : Versions) {
        // The two date fields move by one in V602, so their positions are chosen by version; a
        // plain number such as 1049 there would not be a date. The price has no row below, as the
        // reader rescales it; ValuesOfTheAdvisorLine covers it.
        const AdvisorPartLine l = advisor::ReadAdvisorPartLine(
            ExchangeRecord(versionLine(advisor::LineRecordFieldCount(version), QStringLiteral("0030"),
                                       version == ImportVersion::V602 ? std::initializer_list<int>{50, 70}
                                                                      : std::initializer_list<int>{49, 69}),
                           advisor::LineRecordFieldCount(version)),
            version);
        EXPECT_EQ(l.code, QStringLiteral("0030"));
        expectFieldsAt<L>(
            l, version,
            {
                {{"operator equipment number", {1, 1, 1}, false}, text(&L::operatorEquipNumber)},
                {{"number of units", {3, 3, 3}, false}, variant(&L::numberUnits)},
                {{"document link", {8, 8, 8}, false}, text(&L::pathToDoc)},
                {{"equipment id", {9, 9, 9}, false}, whole(&L::fileEquipId)},
                {{"parent equipment id", {10, 10, 10}, false}, whole(&L::fileParentEquipId)},
                {{"classification", {12, 12, 12}, false}, text(&L::classifCode)},
                {{"classification description", {-1, 13, 84}, false}, text(&L::classifDescription)},
                {{"serial number", {13, 14, 13}, false}, text(&L::serialNumber)},
                {{"tag number", {14, 15, 14}, false}, text(&L::tagNumber)},
                {{"equipment supplier", {15, 16, 15}, false}, [](const L& l) { return l.manufacturer.fields.Name; }},
                {{"equipment supplier e-mail", {23, 24, 23}, false},
                 [](const L& l) { return l.manufacturer.fields.EMail; }},
                {{"equipment supplier code", {81, 86, 81}, false},
                 [](const L& l) { return l.manufacturer.fields.SupplierCode; }},
                {{"equipment supplier abbreviation", {-1, 87, 89}, false},
                 [](const L& l) { return l.manufacturer.abbrevName; }},
                {{"equipment supplier full name", {-1, 88, 90}, false},
                 [](const L& l) { return l.manufacturer.fullName; }},
                {{"parts per unit", {24, 25, 24}, false}, variant(&L::partsPerUnit)},
                {{"position", {26, 27, 26}, false}, text(&L::posNo)},
                {{"description", {28, 29, 28}, false}, text(&L::description)},
                {{"manufacturer", {29, 30, 29}, false}, text(&L::origManufacturer)},
                {{"minimal stock", {31, 32, 31}, false}, variant(&L::minimalStock)},
                {{"actual stock", {32, 33, 32}, false}, whole(&L::actualStock)},
                {{"type indicator", {39, 40, 39}, false}, text(&L::typeIndicator)},
                {{"material group", {40, 41, 40}, false}, text(&L::material)},
                {{"measure", {41, 42, 41}, false}, text(&L::measure)},
                {{"supplier part number", {43, 44, 43}, false}, text(&L::supplierPartNo)},
                {{"delivery time", {45, 46, 45}, false}, variant(&L::deliveryTime)},
                {{"lead time", {46, 47, 46}, false}, whole(&L::leadTime)},
                {{"currency", {48, 49, 48}, false}, text(&L::currency)},
                {{"supplier date", {49, 50, 49}, true}, dateOf(&L::supplierDate)},
                {{"part supplier", {50, 51, 50}, false}, [](const L& l) { return l.supplier.fields.Name; }},
                {{"part supplier code", {77, 78, 77}, false},
                 [](const L& l) { return l.supplier.fields.SupplierCode; }},
                {{"part supplier abbreviation", {-1, 79, 85}, false}, [](const L& l) { return l.supplier.abbrevName; }},
                {{"part supplier full name", {-1, 80, 86}, false}, [](const L& l) { return l.supplier.fullName; }},
                {{"supplier commissioning", {59, 60, 59}, false}, text(&L::supplCom)},
                {{"order quantity", {65, 66, 65}, false}, text(&L::orderQnty)},
                {{"advice given", {66, 67, 66}, false}, whole(&L::status)},
                {{"total units", {67, 68, 67}, false}, whole(&L::totalUnits)},
                {{"item number", {68, 69, 68}, false}, whole(&L::itemNo)},
                {{"ordered", {69, 70, 69}, true}, dateOf(&L::ordered)},
                {{"part indicator", {70, 71, 70}, false}, text(&L::partIndic)},
                {{"material description", {71, 72, 71}, false}, text(&L::materialDescription)},
                {{"type indicator description", {72, 73, 72}, false}, text(&L::typeIndicatorDescription)},
                {{"material", {73, 74, 73}, false}, text(&L::sparePartMaterial)},
                {{"technical manual", {76, 77, 76}, false}, text(&L::urlTechManual)},
                {{"manufacturer code", {78, 81, 78}, false}, text(&L::origManufacturerCode)},
                {{"manufacturer abbreviation", {-1, 82, 87}, false}, text(&L::origManufacturerAbbrev)},
                {{"manufacturer full name", {-1, 83, 88}, false}, text(&L::origManufacturerFullName)},
                {{"emergency stock", {79, 84, 79}, false}, variant(&L::emergencyStock)},
                {{"bulk indicator", {80, 85, 80}, false}, [](const L& l) { return QString::number(l.bulkIndicator); }},
                {{"unit id", {82, 89, 82}, false}, whole(&L::fileUnitId)},
                {{"parent unit id", {83, 90, 83}, false}, whole(&L::fileParentUnitId)},
                {{"SPIR part description", {-1, 91, 91}, false}, text(&L::spirPartDescription)},
                {{"bill of material", {-1, -1, 92}, false}, text(&L::equipBoM)},
                {{"object type", {-1, -1, 93}, false}, text(&L::objType)},
                {{"object text", {-1, -1, 94}, false}, text(&L::objText)},
            });
    }
}

// V602 puts the supplier's abbreviation and full name at 22 and 23, which moves the five statuses
// to 24 to 28. V702 leaves the statuses at 22 to 26 and puts the two names after them.
TEST(AdvisorRecordReaders, SpirFieldsAreReadFromTheirVersionsPositions)
{
    using S = AdvisorSpirRecord;
    auto text = [](QString S::*member) { return [member](const S& s) { return s.*member; }; };
    // Takes an index instead of a member pointer, as the statuses are elements of one member.
    // Checking the first and the last, 0 and 4, fixes both ends of the run.
    auto status = [](int i) { return [i](const S& s) { return s.statuses[i]; }; };
    for (const ImportVersion version : Versions) {
        const int count = advisor::SpirRecordFieldCount(version);
        // The submit date is at 7 in all three versions, so one date position is enough.
        const AdvisorSpirRecord spir = advisor::ReadAdvisorSpirRecord(
            ExchangeRecord(versionLine(count, QStringLiteral("0020"), {7}), count), version);
        EXPECT_EQ(spir.code, QStringLiteral("0020"));
        expectFieldsAt<S>(
            spir, version,
            {
                {{"focal point", {2, 2, 2}, false}, text(&S::focalPoint)},
                {{"description", {4, 4, 4}, false}, text(&S::description)},
                {{"remarks", {5, 5, 5}, false}, text(&S::remarks)},
                {{"spare-part advisor", {6, 6, 6}, false}, text(&S::sparePartAdvisor)},
                {{"submit date", {7, 7, 7}, true}, [](const S& s) { return date(s.submitDate); }},
                {{"supplier's SPIR id", {8, 8, 8}, false}, [](const S& s) { return QString::number(s.spirIdSuppl); }},
                {{"advisor SPIR number", {9, 9, 9}, false}, text(&S::advSpirNo)},
                {{"revision", {10, 10, 10}, false}, text(&S::revision)},
                {{"spare items", {11, 11, 11}, false}, [](const S& s) { return QString::number(s.spareItems); }},
                {{"supplier", {12, 12, 12}, false}, [](const S& s) { return s.supplier.fields.Name; }},
                {{"supplier e-mail", {20, 20, 20}, false}, [](const S& s) { return s.supplier.fields.EMail; }},
                {{"supplier code", {21, 21, 21}, false}, [](const S& s) { return s.supplier.fields.SupplierCode; }},
                {{"first status", {22, 24, 22}, false}, status(0)},
                {{"last status", {26, 28, 26}, false}, status(4)},
                {{"abbreviation", {-1, 22, 27}, false}, [](const S& s) { return s.supplier.abbrevName; }},
                {{"full name", {-1, 23, 28}, false}, [](const S& s) { return s.supplier.fullName; }},
            });
    }
}

TEST(AdvisorRecordReaders, ValuesOfTheAdvisorLine)
{
    const int count = advisor::LineRecordFieldCount(ImportVersion::V702);
    using L = advisor::LineRecord;
    // Takes the map by value because it adds the two equipment ids, which the reader refuses when
    // empty. try_emplace leaves an id given by the caller alone, even an empty one, and the error
    // cases below rely on that.
    const auto read = [&](std::map<int, QString> fields) {
        fields.try_emplace(L::EquipmentId, QStringLiteral("1"));
        fields.try_emplace(L::ParentEquip, QStringLiteral("1"));
        return advisor::ReadAdvisorPartLine(ExchangeRecord(recordLine(count, fields), count), ImportVersion::V702);
    };
    // The price in thousandths, rounded to two decimals; the number fields take their leading number.
    EXPECT_EQ(read({{L::Price, QStringLiteral("1234567")}}).price, 1234.57);
    // More lenient than the supplier line, where a price that is no number ends the read with a
    // type mismatch.
    EXPECT_EQ(read({{L::Price, QStringLiteral("no price")}}).price, 0);
    EXPECT_EQ(read({{L::ItemNo, QStringLiteral("12 pcs")}}).itemNo, 12);
    EXPECT_EQ(read({{L::UnitId, QString()}}).fileUnitId, 0);
    // Empty stocks and dates are Null; a part line without supplier carries no spare part.
    const AdvisorPartLine empty = read({});
    // An empty stock must stay apart from a stock of 0, hence Null.
    EXPECT_TRUE(empty.minimalStock.isNull());
    EXPECT_TRUE(empty.emergencyStock.isNull());
    EXPECT_TRUE(empty.supplierDate.isNull());
    EXPECT_FALSE(empty.hasSparePart());
    // The supplier's name alone is enough here, unlike in the supplier line, which can name a
    // supplier and still have no spare part.
    EXPECT_TRUE(read({{L::SupplierName, QStringLiteral("Acme")}}).hasSparePart());

    // The equipment ids must be numbers throughout, so "7 b" fails although the item number
    // accepts "12 pcs". The item number still overflows beyond 32 bits, and the bulk indicator
    // beyond 32767. The minimal stock may be empty but not text.
    const struct {
        int field;
        const char* text;
        int error;
    } errors[] = {
        {L::EquipmentId, "", runtime::Error::TypeMismatch},
        {L::ParentEquip, "7 b", runtime::Error::TypeMismatch},
        {L::EquipBulkIndicator, "40000", runtime::Error::Overflow},
        {L::ItemNo, "9999999999", runtime::Error::Overflow},
        {L::MinimalStock, "some", runtime::Error::TypeMismatch},
    };
    for (const auto& e : errors)
        EXPECT_EQ(errorNumberOf([&] {
                      // The line read is discarded; only the error number counts.
                      read({{e.field, QString::fromUtf8(e.text)}});
                  }),
                  e.error)
            << "field " << e.field << ": " << e.text;
}

TEST(AdvisorRecordReaders, AnEmptyRevisionReadsAsZero)
{
    const int count = advisor::SpirRecordFieldCount(ImportVersion::V702);
    // Field 1 gets a number because the reader refuses text there, as the last check shows. The
    // supplier's SPIR id and the spare items stay empty and must not raise an error.
    const AdvisorSpirRecord spir = advisor::ReadAdvisorSpirRecord(
        ExchangeRecord(recordLine(count, {{0, QStringLiteral("0020")}, {1, QStringLiteral("0")}}), count),
        ImportVersion::V702);
    // The default is a text with a decimal comma, not a number, so it is compared character by
    // character.
    EXPECT_EQ(spir.revision, QStringLiteral("0,00"));
    EXPECT_TRUE(spir.submitDate.isNull());
    EXPECT_EQ(errorNumberOf([&] {
                  advisor::ReadAdvisorSpirRecord(ExchangeRecord(recordLine(count, {{1, QStringLiteral("x")}}), count),
                                                 ImportVersion::V702);
              }),
              runtime::Error::TypeMismatch);
}

} // namespace
} // namespace quorvel::test
