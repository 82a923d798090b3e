#include "schema/SeedRows.h"

#include "schema/SchemaTables.h"

namespace quorvel {

namespace {

// The date of the exchange rates below.
const QDate RatesDate(2007, 11, 1);

void AddCurrencies(QList<SeedRow>& rows)
{
    struct Currency {
        const char* code;
        const char* description;
        double perDollar;
    };
    static const Currency currencies[] = {
        {"USD", "US.DOLLAR", 1.0},
        {"EUR", "EURO", 0.69},
        {"GBP", "POUND STERLING", 0.48},
        {"CHF", "SWISS FRANC", 1.16},
        {"JPY", "JAPANESE YEN", 115.0},
        {"NOK", "NORWEGIAN KRONE", 5.4},
        {"SEK", "SWEDISH KRONA", 6.4},
        {"DKK", "DANISH KRONE", 5.15},
        {"CAD", "CANADIAN DOLLAR", 0.95},
        {"AUD", "AUSTRALIAN DOLLAR", 1.08},
        {"AED", "UTD. ARAB EM. DIRHAM", 3.6725},
        {"ANG", "NETH. ANTILLE FLORIN", 1.79},
        {"ARS", "ARGENTINE PESO", 3.15},
        {"BGN", "BULGARIAN LEV", 1.35},
        {"BRL", "BRAZILIAN REAL", 1.75},
        {"CDF", "CONGO DEMOCRATIC FR", 560.0},
        {"CNY", "CHINESE YUAN RENMINBI", 7.45},
        {"CSD", "SERBIAN DINAR", 55.0},
        {"CZK", "CZECH KORUNA", 18.5},
        {"INR", "INDIAN RUPEE", 39.5},
        {"KWD", "KUWAITI DINAR", 0.28},
        {"MXN", "MEXICAN PESO", 10.8},
        {"PLN", "POLISH ZLOTY", 2.5},
        {"RON", "NEW ROMANIAN LEU", 2.35},
        {"RUB", "RUSSIAN ROUBLE", 24.5},
        {"SAR", "SAUDI RIYAL", 3.75},
        {"SGD", "SINGAPORE DOLLAR", 1.45},
        {"ZAR", "SOUTH AFRICAN RAND", 6.6},
    };
    for (const Currency& c : currencies)
        rows.append({"Currencie",
                     {{"ISOCODE", c.code},
                      {"DESCRIPTION", c.description},
                      {"EXCHANGERATE", c.perDollar},
                      {"CURRENCYDATE", RatesDate}}});
}

// Rows of a table with a code (or index) and a text column.
void AddPairs(QList<SeedRow>& rows, const QString& table, const QString& keyColumn, const QString& textColumn,
              const QList<std::pair<QVariant, QString>>& pairs)
{
    for (const auto& [key, text] : pairs)
        rows.append({table, {{keyColumn, key}, {textColumn, text}}});
}

void AddCodeTables(QList<SeedRow>& rows)
{
    AddCurrencies(rows);
    AddPairs(rows, "Measure", "MEASURECODE", "DESCRIPTION",
             {{"EA", "EACH"},
              {"SET", "SET"},
              {"PR", "PAIR"},
              {"KIT", "KIT"},
              {"BX", "BOX"},
              {"DR", "DRUM"},
              {"RO", "ROLL"},
              {"M", "METRE"},
              {"M2", "SQUARE METRE"},
              {"M3", "CUBIC METRE"},
              {"L", "LITRE"},
              {"KG", "KILOGRAM"},
              {"TNE", "(METRIC TON)"}});
    // "." is the material group of a part that has none.
    AddPairs(rows, "Material", "GROUPCODE", "DESCRIPTION", {{".", "."}});
}

// The classes of the stocking advice. Each class value counts for or against stocking; the range
// texts are in the forms the advice screen reads (lead time "a <= b days", penalty "a - b" and
// "above", purchase "a - b" and "> n").
void AddClassTables(QList<SeedRow>& rows)
{
    AddPairs(rows, "CONSUMPTIONRATE", "cr_INDEX", "DESCRIPTION",
             {{2, "More than 5 per year"},
              {1, "1 - 5 per year"},
              {0, "1 per 1 - 2 years"},
              {-1, "1 per 2 - 5 years"},
              {-2, "Less than 1 per 5 years"}});
    AddPairs(rows, "LEADTIME", "INDEX", "MINIMUM",
             {{-1, "0 <= 14 days"}, {0, ">14 <= 60 days"}, {1, ">60 <= 180 days"}, {2, ">180 <= 9999 days"}});
    AddPairs(rows, "PENALTYCOST", "INDEX", "MINIMUM",
             {{-1, "0 - 100"}, {0, "100 - 1000"}, {1, "1000 - 10000"}, {2, "10000 and above"}});
    AddPairs(rows, "PURCHASECOST", "INDEX", "MINIMUM",
             {{1, "0 - 100"}, {0, "100 - 1000"}, {-1, "1000 - 10000"}, {-2, "> 10000"}});
}

QList<SeedRow> BuildSeedRows()
{
    QList<SeedRow> rows;
    AddCodeTables(rows);
    AddClassTables(rows);
    // The administrator's project row; it has no password until one is set for it.
    rows.append({"Project", {{"ProjectCode", "@@@@"}, {"ProjectName", "Administrator"}}});
    rows.append(
        {"Rec_Config_ID", {{"SpirEquipID", 0}, {"SparePartID", 0}, {"SpirId", 0}, {"PrintID", 0}, {"SupplId", 0}}});
    SeedRow switches{"SetGridfrmCodeSpParts", {}};
    for (const db::FieldDef& field : SchemaTable("SetGridfrmCodeSpParts")->fields)
        switches.values.append({field.name, -1});
    rows.append(switches);
    rows.append({"Defaults_dbVersion", {{"dbVersion", double(SchemaVersion)}}});
    return rows;
}

} // namespace

const QList<SeedRow>& SeedRows()
{
    static const QList<SeedRow> rows = BuildSeedRows();
    return rows;
}

} // namespace quorvel
