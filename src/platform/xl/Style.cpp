/*
 * Gives equal cell styles one shared id and answers questions about number format codes. StylePool
 * keeps the styles in a vector, where the id is the position, beside an index from a style's hash
 * to the ids that may match. The format functions hold no state: one scans a code for date or time
 * letters, the other two map between built-in ids and their codes.
 */
#include "platform/xl/Style.h"

#include <QHash>

namespace quorvel::xl {

namespace {
// The result depends on the order of the calls, so the same value in two different fields gives
// different hashes.
inline void mix(size_t& h, size_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}
} // namespace

// Styles that compare equal must hash equal, or intern would store duplicates. A new field of
// Style belongs here too, though leaving it out only causes more collisions.
size_t HashStyle(const Style& s)
{
    size_t h = qHash(s.numberFormat);
    mix(h, qHash(s.font.name));
    mix(h, qHash(s.font.size));
    // Packs the flags into separate bits: bold with strikethrough gives 1 | 4 = 5.
    mix(h, size_t(s.font.bold) | size_t(s.font.italic) << 1 | size_t(s.font.strikethrough) << 2);
    mix(h, size_t(s.font.underline));
    mix(h, size_t(s.font.color));
    mix(h, size_t(s.interiorColor));
    mix(h, size_t(s.interiorPattern));
    for (const auto& b : s.borders) {
        mix(h, size_t(b.lineStyle));
        mix(h, size_t(b.weight));
        mix(h, size_t(b.color));
    }
    mix(h, size_t(s.horizontalAlignment));
    mix(h, size_t(s.verticalAlignment));
    mix(h, size_t(s.wrapText) | size_t(s.shrinkToFit) << 1 | size_t(s.locked) << 2 | size_t(s.formulaHidden) << 3);
    mix(h, size_t(s.orientation));
    mix(h, size_t(s.indentLevel));
    return h;
}

// The default style goes in first, which is what makes its id 0.
StylePool::StylePool()
{
    intern(Style{});
}

// Adding a style can move the vector's storage, so a reference got from at() must not be kept
// across this call.
int StylePool::intern(const Style& s)
{
    const size_t h = HashStyle(s);
    // Different styles can share a hash, so each candidate is compared in full before its id is
    // reused.
    auto [it, end] = m_index.equal_range(h);
    for (; it != end; ++it)
        if (m_styles[static_cast<size_t>(it->second)] == s)
            return it->second;
    const int id = static_cast<int>(m_styles.size());
    m_styles.push_back(s);
    m_index.emplace(h, id);
    return id;
}

bool IsDateFormat(const QString& format)
{
    bool inQuote = false;
    bool inBracket = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (inQuote) {
            if (c == u'"')
                inQuote = false;
            continue;
        }
        if (inBracket) {
            if (c == u']')
                inBracket = false;
            continue;
        }
        if (c == u'"')
            inQuote = true;
        else if (c == u'[') {
            // [h], [m] and [s] are elapsed-time codes; colours and conditions are not.
            const QString inner = format.mid(i + 1, format.indexOf(u']', i) - i - 1).toLower();
            // [hh] passes, as both its letters are h; [Magenta] starts with m but holds other
            // letters, so it is skipped as a colour.
            if (!inner.isEmpty() && (inner[0] == u'h' || inner[0] == u'm' || inner[0] == u's') &&
                inner.count(inner[0]) == inner.size())
                return true;
            inBracket = true;
        } else if (c == u'\\' || c == u'_' || c == u'*')
            ++i; // the next character is literal
        else if (c == u';')
            break; // the first section decides
        else {
            // m counts whether it means months or minutes.
            const QChar l = c.toLower();
            if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u's')
                return true;
        }
    }
    return false;
}

// The comparison is exact, including case: "m/d/yyyy h:mm" gives 22, "M/D/YYYY" gives 0.
int BuiltinDateFormatId(const QString& format)
{
    for (const int id : {14, 22})
        if (format == BuiltinNumberFormat(id))
            return id;
    return 0;
}

QString BuiltinNumberFormat(int id)
{
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 5: return QStringLiteral("($#,##0_);($#,##0)");
    case 6: return QStringLiteral("($#,##0_);[Red]($#,##0)");
    case 7: return QStringLiteral("($#,##0.00_);($#,##0.00)");
    case 8: return QStringLiteral("($#,##0.00_);[Red]($#,##0.00)");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13:
        return QStringLiteral("# ?"
                              "?/?"
                              "?");
    // The short date and time, shown in the user's own date order and separators; these are
    // their forms in the English one.
    case 14: return QStringLiteral("m/d/yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yyyy h:mm");
    case 37: return QStringLiteral("(#,##0_);(#,##0)");
    case 38: return QStringLiteral("(#,##0_);[Red](#,##0)");
    case 39: return QStringLiteral("(#,##0.00_);(#,##0.00)");
    case 40: return QStringLiteral("(#,##0.00_);[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return {};
    }
}

} // namespace quorvel::xl
