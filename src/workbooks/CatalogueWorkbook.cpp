#include "workbooks/CatalogueWorkbook.h"

#include "app/TextHelpers.h"
#include "platform/runtime/Runtime.h"
#include "platform/xl/Workbook.h"
#include "app/ImportRun.h"
#include "tables/Tables.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace quorvel {

namespace {

enum Column { A = 1, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S };

const QString kBreak = QStringLiteral("\n");

// The cell's text cut to its column's length (0: whole) and cleaned as the SQL literal it used to
// be put into: quotes doubled and "|" made blanks, then cleaned; the stored text has its quotes
// single again.
QString Take(const xl::Worksheet& sheet, qint32 row, int column, int length = 0)
{
    QString text = CellText(sheet, row, column);
    if (length > 0)
        text = runtime::Left(text, length);
    // Nearly every cell is clean already and would come out of the quoting and cleaning below as it
    // went in: it is handed back as it is (a catalogue has a dozen of them a row, by the ten thousand).
    if (IsCleanAndTrimmed(text) && !text.contains(u'\'') && !text.contains(u'|'))
        return text;
    return CleanText(SqlQuote(text)).replace(QStringLiteral("''"), QStringLiteral("'"));
}

// The length the text has as an SQL literal, where a single quote counts twice.
qsizetype QuotedLength(const QString& text)
{
    return text.size() + text.count(QLatin1Char('\''));
}

bool IsOneOf(const QString& value, std::initializer_list<const char*> codes)
{
    for (const char* code : codes)
        if (value == QLatin1String(code))
            return true;
    return false;
}

QString OldCurrencyLine(const QString& row, const QString& value)
{
    return QStringLiteral("Row ") + row + QStringLiteral(" of the excel file contains the old ISO code '") + value +
           QStringLiteral("'.");
}

void CheckRow(const xl::Worksheet& sheet, qint32 sheetRow, std::vector<CatalogueProblem>& problems)
{
    const QString row = QString::number(sheetRow);
    if (!CellText(sheet, sheetRow, B).isEmpty() && CellText(sheet, sheetRow, C).isEmpty())
        problems.push_back(
            {QStringLiteral("The spare part in row ") + row +
                 QStringLiteral(" contains a Orig Manuf. Name and no Original Manufacturer Part No.") + kBreak +
                 QStringLiteral("Each Orig Manuf. Name needs an Original Manufacturer Part No. The import will be "
                                "canceled."),
             QStringLiteral("The excel file contains an Orig Manuf. Name in row ") + row +
                 QStringLiteral(" without a O M Part No.")});

    const QString unit = runtime::Trim(CellText(sheet, sheetRow, E)).toUpper();
    if (IsOneOf(unit, {"BOX", "DRM", "PC", "ROL", "TON"}))
        problems.push_back({QStringLiteral("The excel file contains the old Unit of Measure '") + unit +
                                QStringLiteral("', to import the file this Unit of Measure has to be changed into "
                                               "its new variant."),
                            QStringLiteral("Row ") + row + QStringLiteral(" of the excel file contains the old UoM '") +
                                unit + QStringLiteral("'.")});

    const QString currency = runtime::Trim(CellText(sheet, sheetRow, J)).toUpper();
    if (IsOneOf(currency, {"ATS", "BEF", "DEM", "ESP", "FIM", "FRF", "GRD", "IEP", "ITL", "LUF", "NLG", "PTE"}))
        problems.push_back({QStringLiteral("The excel file contain the old ISO code '") + currency +
                                QStringLiteral("', to import the file the ISO code and price has to be converted to "
                                               "'EUR'."),
                            OldCurrencyLine(row, currency)});
    else if (currency == QLatin1String("ZRN"))
        problems.push_back({QStringLiteral("The excel file contains the old ISO code '") + currency +
                                QStringLiteral("', to import the file the ISO code and price has to be converted to "
                                               "'CDF'."),
                            OldCurrencyLine(row, currency)});
    if (IsOneOf(currency, {"ARP", "BGL", "BRR", "YUN", "CSK", "MXP", "PLZ", "ROL", "RUR"}))
        problems.push_back({QStringLiteral("The excel file contains the old ISO code '") + currency +
                                QStringLiteral("', to import the file the ISO code has to be changed its new variant."),
                            OldCurrencyLine(row, currency)});
}

CatalogueProblem DuplicateProblem(const char* column, const char* logColumn, qint32 sheetRow, const QString& value)
{
    return {QStringLiteral("The ") + QLatin1String(column) + QStringLiteral(" in row ") + QString::number(sheetRow) +
                QStringLiteral(" of the excel form contains a duplicate part number.") + kBreak +
                QStringLiteral("The spare parts cannot be inserted unless all Part numbers are unique. The import "
                               "will be canceled."),
            QStringLiteral("The excel file contains ") + QLatin1String(logColumn) + QLatin1Char(' ') + value +
                QStringLiteral(" more then once.")};
}

} // namespace

// Every pair of rows sharing a filled C or I gives one problem, named with the later row: row by
// row, and within a row by the earlier row of the pair, C before I. The rows already seen are kept
// by value, so the pairs come out without comparing every pair.
struct CatalogueScan::Seen {
    // The rows that hold a part number: the first, and the later ones apart (they are rare).
    struct Rows {
        qint32 first = 0;
        std::vector<qint32> later;
    };
    QHash<QString, Rows> c, i;
    // (earlier row, 0 for C or 1 for I) of the pairs the row makes.
    std::vector<std::pair<qint32, int>> pairs;

    void collect(const QHash<QString, Rows>& seen, const QString& text, int kind)
    {
        if (text.isEmpty())
            return;
        const auto found = seen.constFind(text);
        if (found == seen.cend())
            return;
        pairs.emplace_back(found->first, kind);
        for (qint32 y : found->later)
            pairs.emplace_back(y, kind);
    }

    static void remember(QHash<QString, Rows>& seen, const QString& text, qint32 x)
    {
        if (text.isEmpty())
            return;
        if (const auto found = seen.find(text); found != seen.end())
            found->later.push_back(x);
        else
            seen.insert(text, {x, {}});
    }

    void add(const xl::Worksheet& sheet, qint32 x, std::vector<CatalogueProblem>& problems)
    {
        const QString cText = CellText(sheet, x, C);
        const QString iText = CellText(sheet, x, I);
        pairs.clear();
        collect(c, cText, 0);
        collect(i, iText, 1);
        std::sort(pairs.begin(), pairs.end());
        for (const auto& [y, kind] : pairs)
            problems.push_back(
                kind == 0
                    ? DuplicateProblem("Original Manufacturer Part No", "Original Manufacturer Part No.", x, cText)
                    : DuplicateProblem("Equip Man Part No.", "Equip Man Part No.", x, iText));
        remember(c, cText, x);
        remember(i, iText, x);
    }
};

CatalogueScan::CatalogueScan() : m_seen(std::make_unique<Seen>()) {}
CatalogueScan::CatalogueScan(CatalogueScan&&) noexcept = default;
CatalogueScan& CatalogueScan::operator=(CatalogueScan&&) noexcept = default;
CatalogueScan::~CatalogueScan() = default;

bool CatalogueScan::addRow(const xl::Worksheet& sheet, qint32 row)
{
    if (row <= m_previous)
        m_inOrder = false;
    m_previous = row;
    if (row == 2)
        m_header = IsCatalogueHeader(sheet);
    if (row < CatalogueFirstRow || m_ended)
        return false;
    // The data end before the first row from row 5 on whose column A is empty.
    if (row != m_next || CellText(sheet, row, A).isEmpty()) {
        m_ended = true;
        return false;
    }
    CheckRow(sheet, row, m_rowProblems);
    m_seen->add(sheet, row, m_duplicates);
    ++m_next;
    return true;
}

std::vector<CatalogueProblem> CatalogueScan::problems() const
{
    std::vector<CatalogueProblem> all = m_rowProblems;
    all.insert(all.end(), m_duplicates.begin(), m_duplicates.end());
    return all;
}

bool IsCatalogueHeader(const xl::Worksheet& sheet)
{
    return CellText(sheet, 2, Q) == QLatin1String("Material") && CellText(sheet, 2, S).isEmpty();
}

qint32 CatalogueLastRow(const xl::Worksheet& sheet)
{
    qint32 row = CatalogueFirstRow;
    while (!CellText(sheet, row, A).isEmpty())
        ++row;
    return row - 1;
}

std::vector<CatalogueProblem> CheckCatalogueFile(const xl::Worksheet& sheet)
{
    CatalogueScan scan;
    const qint32 lastRow = CatalogueLastRow(sheet);
    for (qint32 row = CatalogueFirstRow; row <= lastRow; ++row)
        scan.addRow(sheet, row);
    return scan.problems();
}

QString CatalogueLinePrefix(qint32 line)
{
    return QStringLiteral("Line  ") + QString::number(line) + QStringLiteral("  ");
}

CatalogueRow ReadCatalogueRow(const xl::Worksheet& sheet, qint32 line)
{
    const qint32 r = CatalogueSheetRow(line);
    CatalogueRow row;
    row.line = line;
    row.description = Take(sheet, r, A, 40);
    row.manufacturer = Take(sheet, r, B, 30);
    row.manufacturerPartNo = Take(sheet, r, C);
    row.unit = Take(sheet, r, E, 3);
    row.dimension = Take(sheet, r, F, 32);
    row.hazardous = Take(sheet, r, G, 40);
    row.shelfLife = Take(sheet, r, H, 18);
    row.supplierPartNo = Take(sheet, r, I);
    row.currency = Take(sheet, r, J, 3);
    // A number cell's text is in the user's form; a text cell holds the point form or the user's.
    row.price = runtime::StoredDbl(QVariant(runtime::Left(CellText(sheet, r, K), 16))) / 100;
    row.companyName = Take(sheet, r, L, 30);
    row.userDef1 = Take(sheet, r, M, 60);
    const QString weeks = runtime::Left(CellText(sheet, r, O), 3);
    if (const std::optional<double> number = runtime::ReadStoredNumber(QVariant(weeks)))
        row.deliveryWeeks = *number;
    row.material = Take(sheet, r, Q);
    return row;
}

namespace {

constexpr QString CatalogueRow::* kRowTexts[] = {
    &CatalogueRow::description,    &CatalogueRow::manufacturer, &CatalogueRow::manufacturerPartNo,
    &CatalogueRow::unit,           &CatalogueRow::dimension,    &CatalogueRow::hazardous,
    &CatalogueRow::shelfLife,      &CatalogueRow::supplierPartNo, &CatalogueRow::currency,
    &CatalogueRow::companyName,    &CatalogueRow::userDef1,     &CatalogueRow::material,
};

} // namespace

void CatalogueRows::add(const xl::Worksheet& sheet, qint32 line)
{
    Kept kept;
    kept.line = line;
    try {
        const CatalogueRow row = ReadCatalogueRow(sheet, line);
        QByteArray texts;
        for (std::size_t i = 0; i < std::size(kRowTexts); ++i) {
            const QString& text = row.*kRowTexts[i];
            texts += text.toUtf8();
            texts += '\0';
            if (text.isNull())
                kept.nulls |= quint16(1u << i);
        }
        // Into the last block while it has room, so that the block never moves.
        constexpr qsizetype kBlock = 1 << 20;
        if (m_blocks.empty() || m_blocks.back().size() + texts.size() > m_blocks.back().capacity()) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(std::max(kBlock, texts.size()));
        }
        kept.block = quint32(m_blocks.size() - 1);
        kept.offset = quint32(m_blocks.back().size());
        m_blocks.back() += texts;
        kept.price = row.price;
        kept.deliveryWeeks = row.deliveryWeeks;
    } catch (...) {
        // A row that cannot be read stops the import when its turn comes, after the rows before it.
        kept.block = m_blocks.empty() ? 0 : quint32(m_blocks.size() - 1);
        m_failures.emplace(m_added, std::current_exception());
    }
    m_rows.push_back(kept);
    ++m_added;
}

CatalogueRow CatalogueRows::takeFirst()
{
    const Kept kept = m_rows.front();
    m_rows.pop_front();
    const std::size_t number = m_taken++;
    if (const auto failure = m_failures.find(number); failure != m_failures.end())
        std::rethrow_exception(failure->second);
    CatalogueRow row;
    row.line = kept.line;
    const char* text = m_blocks[kept.block].constData() + kept.offset;
    for (std::size_t i = 0; i < std::size(kRowTexts); ++i) {
        const qsizetype length = qsizetype(std::strlen(text));
        if (!(kept.nulls & (1u << i)))
            row.*kRowTexts[i] = QString::fromUtf8(text, length);
        text += length + 1;
    }
    row.price = kept.price;
    row.deliveryWeeks = kept.deliveryWeeks;
    // A block whose last row is taken goes.
    if (kept.block + 1 < m_blocks.size() && (m_rows.empty() || m_rows.front().block != kept.block))
        m_blocks[kept.block] = QByteArray();
    return row;
}

void CatalogueRows::clear()
{
    *this = CatalogueRows();
}

QStringList ValidateCatalogueRow(CatalogueRow& row, const CatalogueCodes& codes)
{
    const QString prefix = CatalogueLinePrefix(row.line);
    QStringList lines;
    QString missing;
    if (!row.deliveryWeeks)
        missing += QStringLiteral("Delivery time ");
    if (row.description.isEmpty())
        missing += QStringLiteral("Spare part description ");
    if (row.supplierPartNo.isEmpty())
        missing += QStringLiteral("Supplier partnumber ");
    const struct {
        const QString& value;
        const char* text;
    } lengths[] = {
        {row.supplierPartNo, ": is not inserted. Supplier partnumber too long (max 40): "},
        {row.manufacturerPartNo, ": is not inserted. Original manufact partnumber too long (max 40): "},
        {row.material, ": is not inserted. Spare Part Material field too long (max 40): "},
    };
    for (const auto& check : lengths)
        if (QuotedLength(check.value) > 40)
            lines << prefix + QLatin1String(check.text) + check.value;
    if (row.companyName.isEmpty())
        missing += QStringLiteral("Company name ");
    if (!missing.isEmpty())
        lines << prefix + QStringLiteral(": is not inserted. ") + missing + QStringLiteral("is required");

    // An empty unit stays allowed; a part then has none.
    const std::optional<QString> unit =
        runtime::Trim(row.unit).isEmpty() ? std::optional<QString>(QString()) : MatchCode(row.unit, codes.measures);
    if (!unit)
        lines << prefix + QStringLiteral(": invalid measure, Spare part not inserted");
    const std::optional<QString> currency =
        runtime::Trim(row.currency).isEmpty() ? std::nullopt : MatchCode(row.currency, codes.currencies);
    if (!currency)
        lines << prefix + QStringLiteral(": invalid currency, Spare part not inserted");

    if (lines.isEmpty()) {
        row.unit = *unit;
        row.currency = *currency;
    }
    return lines;
}

} // namespace quorvel
