/*
 * Reads .xlsx packages, either whole into a workbook or row by row from the first sheet that has a
 * part. PackageParts opens the zip and parses the sheet list, relationships, shared texts and
 * styles, which must be complete before a sheet is parsed, because cells refer to them by
 * position. XML flows through drain into small handlers built on the Handler base, and
 * SheetHandler writes cells straight into a Worksheet. readXlsx then adds print names and
 * pictures, while readXlsxRows hands out each row at its end and drops it. The entry points at the
 * bottom turn failures in the content into CorruptFile's error.
 */
#include "platform/sys/NumericLocale.h"
#include "platform/xl/Workbook.h"
#include "platform/xl/XlsxIO.h"

#include <QFile>
#include <QImage>
#include <charconv>
#include <cmath>
#include "platform/xl/ZipPackage.h"

#include <QXmlStreamReader>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvel::xl {

namespace {

using sv = std::string_view;

// Reads the number at the start of the text with a decimal point whatever the locale, and ignores
// what follows it: "12.5pt" gives 12.5. Empty, unreadable or out-of-range text gives the fallback.
// Leading spaces and one plus sign are dropped first, because from_chars accepts neither.
double toDouble(sv s, double fallback = 0)
{
    double v = fallback;
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() ? v : fallback;
}

int toInt(sv s, int fallback = 0)
{
    int v = fallback;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() ? v : fallback;
}

// An absent attribute arrives as an empty view and so counts as false. Where absence means
// something else, callers test has first.
bool toBool(sv s)
{
    return s == "1" || s == "true";
}

QString qs(sv s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Appends the text as UTF-8. Names and most values of a part are ASCII, which is copied as it stands
// (short ones stay inside the string, with no allocation).
void appendUtf8(std::string& out, QStringView text)
{
    const char16_t* chars = text.utf16();
    const size_t n = size_t(text.size());
    size_t ascii = 0;
    while (ascii < n && chars[ascii] < 0x80)
        ++ascii;
    if (ascii == n) {
        const size_t start = out.size();
        out.resize(start + n);
        for (size_t i = 0; i < n; ++i)
            out[start + i] = char(chars[i]);
        return;
    }
    // One character outside ASCII sends the whole text through Qt's conversion; nothing has been
    // appended to out before this point.
    const QByteArray bytes = text.toUtf8();
    out.append(bytes.constData(), size_t(bytes.size()));
}

std::string utf8(QStringView text)
{
    std::string out;
    appendUtf8(out, text);
    return out;
}

// The local part of an XML name ("x:row" -> "row"): parts are read without their namespaces.
std::string localName(QStringView name)
{
    const qsizetype colon = name.indexOf(u':');
    return utf8(colon < 0 ? name : name.mid(colon + 1));
}

// A SAX handler that hands each element with its attributes to a callback.
template <typename Derived>
class Handler {
public:
    // Called for each attribute before startElement. The prefix is dropped, so r:id is found as
    // "id" and r:embed as "embed".
    void attribute(QStringView name, QStringView value)
    {
        m_attrs.emplace_back(localName(name), utf8(value));
    }
    void startElement(QStringView name)
    {
        // The derived class is called without virtual functions. The attributes exist only while
        // start runs; whatever is needed at the end of the element must be copied into a member
        // there.
        static_cast<Derived*>(this)->start(localName(name));
        m_attrs.clear();
    }
    void endElement(QStringView name) { static_cast<Derived*>(this)->end(localName(name)); }
    void characters(QStringView v)
    {
        // The reader may deliver one text in several pieces, so they are appended until take is
        // called. Text outside a collected element, such as indentation, is dropped.
        if (m_collect)
            appendUtf8(m_text, v);
    }

protected:
    // Gives an empty view both for a missing attribute and for an empty one; has tells them apart.
    // The view points into m_attrs and is valid only until start returns.
    sv attr(sv name) const
    {
        for (const auto& [n, v] : m_attrs)
            if (n == name)
                return v;
        return {};
    }
    bool has(sv name) const
    {
        for (const auto& a : m_attrs)
            if (a.first == name)
                return true;
        return false;
    }
    // Starts gathering text afresh. There is one buffer, so a second collect before take discards
    // what the first had gathered.
    void collect()
    {
        m_collect = true;
        m_text.clear();
    }
    // Ends the gathering and moves the text out. The next collect clears m_text again, so its
    // state after the move does not matter.
    std::string take()
    {
        m_collect = false;
        return std::move(m_text);
    }

    std::vector<std::pair<std::string, std::string>> m_attrs;
    std::string m_text;
    bool m_collect = false;
};

// Hands what the reader holds to the handler, up to the end of the bytes it was given so far.
template <typename H>
void drain(QXmlStreamReader& r, H& h)
{
    // The loop also ends when the bytes given so far run out or the XML is malformed; the caller
    // looks at the reader's error to tell which. After more bytes are added, drain can be called
    // again and goes on where it stopped.
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Const: walking the reader's own list must not copy it.
            const QXmlStreamAttributes attributes = r.attributes();
            for (const QXmlStreamAttribute& a : attributes)
                h.attribute(a.qualifiedName(), a.value());
            h.startElement(r.qualifiedName());
            break;
        }
        case QXmlStreamReader::EndElement: h.endElement(r.qualifiedName()); break;
        case QXmlStreamReader::Characters: h.characters(r.text()); break;
        default: break;
        }
    }
}

// A part that breaks off in the middle counts as an error here too, since the reader reports a
// premature end of the document.
void requireWellFormed(const QXmlStreamReader& r)
{
    if (r.hasError())
        throw Error(xlErrMethodFailed, QStringLiteral("A part of the file is no well-formed XML: ") + r.errorString());
}

// Parses a part with a reader that stops at the end of its bytes, whatever they hold; malformed
// XML throws.
template <typename H>
void parse(const std::string& xml, H& h)
{
    // A reader given no bytes would report a premature end, so an empty part is passed over and
    // leaves the handler with its defaults.
    if (xml.empty())
        return;
    // fromRawData does not copy, so xml must outlive the reader. Callers that pass the result of
    // pkg.read directly meet this, as the temporary lives until the call returns.
    QXmlStreamReader r(QByteArray::fromRawData(xml.data(), qsizetype(xml.size())));
    // Without namespace processing an undeclared prefix is no error, and names arrive with their
    // prefix, which localName then removes.
    r.setNamespaceProcessing(false);
    drain(r, h);
    requireWellFormed(r);
}

// Parses a part of the package as it inflates, holding a piece of it at a time.
template <typename H>
void parseStreamed(ZipPackage& pkg, const std::string& part, H& h)
{
    QXmlStreamReader r;
    r.setNamespaceProcessing(false);
    pkg.read(part, [&](const char* bytes, size_t size) {
        // The piece is copied into a QByteArray of its own, so the reader does not depend on the
        // buffer behind bytes once the callback has returned.
        r.addData(QByteArray(bytes, qsizetype(size)));
        drain(r, h);
        // Between two pieces the reader reports a premature end as a matter of course, which more
        // bytes will cure. Other errors are final and stop the inflating at once.
        if (r.hasError() && r.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            requireWellFormed(r);
    });
    // With the last piece delivered, a premature end is no longer expected and means that the part
    // is cut short.
    requireWellFormed(r);
}

// Takes the first form that is given: rgb, then indexed, then theme. The result -1 stands for an
// automatic colour.
int parseColor(sv rgb, sv indexed, sv theme)
{
    if (!rgb.empty()) {
        unsigned v = 0;
        std::from_chars(rgb.data(), rgb.data() + rgb.size(), v, 16);
        // The value may carry an alpha byte in front, which the mask removes: FFFF0000 becomes
        // FF0000, red.
        return FromRRGGBB(int(v & 0xFFFFFF));
    }
    if (!indexed.empty()) {
        const int i = toInt(indexed, 64);
        static const int basic[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
        if (i >= 0 && i < 8)
            return FromRRGGBB(basic[i]);
        // Indexes 8 to 63 map to palette entries 1 to 56, so index 10 asks for entry 3. Higher,
        // negative and unreadable indexes end as automatic.
        if (i >= 8 && i < 64)
            return PaletteColor(i - 7);
        return -1;
    }
    (void)theme; // theme colours are shown as automatic
    return -1;
}

// Relationship files: id -> target.
class RelsHandler : public Handler<RelsHandler> {
public:
    std::unordered_map<std::string, std::string> targets;
    void start(sv name)
    {
        if (name == "Relationship")
            targets[std::string(attr("Id"))] = std::string(attr("Target"));
    }
    void end(sv) {}
};

// One sheet element of the workbook part. The rid is the key under which the workbook's
// relationships hold the path of the sheet's own part.
struct SheetEntry {
    QString name;
    std::string rid;
    bool hidden = false;
};

// Gathers the sheet list in file order, the defined names, the date system and the active tab. The
// order of sheets matters, because names refer to a sheet by its position in this list.
class WorkbookHandler : public Handler<WorkbookHandler> {
public:
    std::vector<SheetEntry> sheets;
    std::vector<std::pair<std::string, std::pair<int, std::string>>> names; // name -> (sheet, text)
    bool date1904 = false;
    int activeTab = 0;
    void start(sv name)
    {
        if (name == "sheet")
            sheets.push_back(SheetEntry{qs(attr("name")), std::string(attr("id")), attr("state") == "hidden"});
        else if (name == "workbookPr")
            date1904 = toBool(attr("date1904"));
        else if (name == "workbookView")
            activeTab = toInt(attr("activeTab"));
        else if (name == "definedName") {
            m_name = std::string(attr("name"));
            // A name without localSheetId belongs to the whole workbook and is kept with sheet -1,
            // which matches no sheet position in readXlsx.
            m_sheet = has("localSheetId") ? toInt(attr("localSheetId")) : -1;
            collect();
        }
    }
    void end(sv name)
    {
        if (name == "definedName")
            names.push_back({m_name, {m_sheet, take()}});
    }

private:
    std::string m_name;
    int m_sheet = -1;
};

// Builds the list that cells of type "s" index into. A text may be split into formatted runs,
// whose t elements are joined: "Ab" and "cd" give "Abcd". Each si adds one entry even when it is
// empty, since a skipped one would shift the texts after it.
class SharedStringsHandler : public Handler<SharedStringsHandler> {
public:
    std::vector<QString> strings;
    void start(sv name)
    {
        if (name == "si")
            m_current.clear();
        else if (name == "t" && !m_phonetic)
            collect();
        else if (name == "rPh")
            m_phonetic = true;
    }
    void end(sv name)
    {
        if (name == "t" && !m_phonetic)
            m_current += take();
        else if (name == "rPh")
            m_phonetic = false;
        else if (name == "si")
            strings.push_back(QString::fromStdString(m_current));
    }

private:
    std::string m_current;
    bool m_phonetic = false;
};

// Maps a style name to line style and weight. The colour stays -1 until a color element inside the
// edge sets it. A missing or unknown name gives the default BorderStyle.
BorderStyle borderFrom(sv style)
{
    static const std::pair<sv, std::pair<int, int>> map[] = {{"thin", {xlContinuous, xlThin}},
                                                             {"medium", {xlContinuous, xlMedium}},
                                                             {"thick", {xlContinuous, xlThick}},
                                                             {"hair", {xlContinuous, xlHairline}},
                                                             {"dashed", {xlDash, xlThin}},
                                                             {"mediumDashed", {xlDash, xlMedium}},
                                                             {"dotted", {xlDot, xlThin}},
                                                             {"double", {xlDouble, xlThick}},
                                                             {"dashDot", {xlDashDot, xlThin}},
                                                             {"mediumDashDot", {xlDashDot, xlMedium}},
                                                             {"dashDotDot", {xlDashDotDot, xlThin}},
                                                             {"mediumDashDotDot", {xlDashDotDot, xlMedium}},
                                                             {"slantDashDot", {xlSlantDashDot, xlMedium}}};
    for (const auto& [n, v] : map)
        if (n == style)
            return BorderStyle{v.first, v.second, -1};
    return BorderStyle{};
}

// Maps a pattern name to the nearest constant of the model. No name means no fill, while a name
// that is not listed is taken as solid.
int patternFrom(sv p)
{
    if (p == "solid")
        return xlSolid;
    if (p == "mediumGray")
        return xlGray50;
    if (p == "darkGray")
        return xlGray75;
    if (p == "lightGray")
        return xlGray25;
    if (p == "gray125")
        return xlGray16;
    if (p == "gray0625")
        return xlGray8;
    if (p.empty() || p == "none")
        return xlNone;
    return xlSolid;
}

// Collects fonts, fills and borders into lists and combines them into one Style per xf of cellXfs.
// The same element names occur in several sections, so m_section decides what a child element
// means. An xf is resolved as soon as it starts, which relies on the number formats, fonts, fills
// and borders standing before cellXfs in the part.
class StylesHandler : public Handler<StylesHandler> {
public:
    std::unordered_map<int, QString> numFmts;
    std::vector<FontStyle> fonts;
    struct Fill {
        int pattern = xlNone;
        int fg = -1, bg = -1;
    };
    std::vector<Fill> fills;
    std::vector<std::array<BorderStyle, EdgeCount>> borders;
    std::vector<Style> xfs;

    void start(sv name)
    {
        if (name == "numFmt") {
            numFmts[toInt(attr("numFmtId"))] = qs(attr("formatCode"));
        } else if (name == "fonts") {
            m_section = Fonts;
        } else if (name == "fills") {
            m_section = Fills;
        } else if (name == "borders") {
            m_section = Borders;
        } else if (name == "cellXfs") {
            m_section = CellXfs;
        } else if (name == "cellStyleXfs" || name == "dxfs" || name == "cellStyles") {
            // These sections hold xf, font or fill elements too. They must not reach the lists,
            // because each extra entry would shift the indexes that cells and xfs refer to.
            m_section = Other;
        } else if (m_section == Fonts) {
            fontElement(name);
        } else if (m_section == Fills) {
            if (name == "fill")
                fills.emplace_back();
            else if (name == "patternFill" && !fills.empty())
                fills.back().pattern = patternFrom(attr("patternType"));
            else if (name == "fgColor" && !fills.empty())
                fills.back().fg = parseColor(attr("rgb"), attr("indexed"), attr("theme"));
            else if (name == "bgColor" && !fills.empty())
                fills.back().bg = parseColor(attr("rgb"), attr("indexed"), attr("theme"));
        } else if (m_section == Borders) {
            if (name == "border") {
                borders.emplace_back();
                // Each border starts with no current edge, so a colour cannot land on an edge of
                // the border before it.
                m_edge = -1;
            } else if (!borders.empty() && (name == "left" || name == "start" || name == "top" || name == "bottom" ||
                                            name == "right" || name == "end")) {
                // The direction-neutral names start and end are treated as left and right. The
                // edge is remembered, because its color element follows as a child.
                m_edge = name == "left" || name == "start" ? EdgeLeft
                         : name == "top"                   ? EdgeTop
                         : name == "bottom"                ? EdgeBottom
                                                           : EdgeRight;
                borders.back()[size_t(m_edge)] = borderFrom(attr("style"));
            } else if (name == "color" && m_edge >= 0 && !borders.empty()) {
                borders.back()[size_t(m_edge)].color = parseColor(attr("rgb"), attr("indexed"), attr("theme"));
            } else if (name == "diagonal") {
                // Diagonals are not kept. Clearing the edge stops the diagonal's colour from
                // overwriting that of the edge read last.
                m_edge = -1;
            }
        } else if (m_section == CellXfs) {
            if (name == "xf")
                xf();
            else if (name == "alignment" && !xfs.empty())
                alignment(xfs.back());
            else if (name == "protection" && !xfs.empty()) {
                // Absent attributes leave the defaults of Style in place; toBool alone would turn
                // them into false.
                if (has("locked"))
                    xfs.back().locked = toBool(attr("locked"));
                if (has("hidden"))
                    xfs.back().formulaHidden = toBool(attr("hidden"));
            }
        }
    }
    void end(sv name)
    {
        if (name == "fonts" || name == "fills" || name == "borders" || name == "cellXfs" || name == "cellStyleXfs" ||
            name == "dxfs" || name == "cellStyles")
            m_section = None;
    }

private:
    enum Section { None, Fonts, Fills, Borders, CellXfs, Other } m_section = None;
    int m_edge = -1;

    void fontElement(sv name)
    {
        if (name == "font") {
            FontStyle f;
            // The default name is cleared so that xf() can tell a font that names no typeface from
            // one that does.
            f.name.clear();
            fonts.push_back(f);
            return;
        }
        if (fonts.empty())
            return;
        FontStyle& f = fonts.back();
        // A bare element switches the property on, as in <b/>; only a val other than "1" or "true"
        // switches it off.
        const bool on = !has("val") || toBool(attr("val"));
        if (name == "b")
            f.bold = on;
        else if (name == "i")
            f.italic = on;
        else if (name == "strike")
            f.strikethrough = on;
        else if (name == "u") {
            const sv v = attr("val");
            f.underline = v == "double" || v == "doubleAccounting" ? xlUnderlineStyleDouble
                          : v == "none"                            ? xlUnderlineStyleNone
                                                                   : xlUnderlineStyleSingle;
        } else if (name == "sz")
            f.size = toDouble(attr("val"), 11);
        else if (name == "name" || name == "rFont")
            f.name = qs(attr("val"));
        else if (name == "color")
            f.color = parseColor(attr("rgb"), attr("indexed"), attr("theme"));
    }

    // Resolves the indexes of one cell format into a complete Style. Fonts, fills and borders are
    // copied, so the result no longer depends on the lists.
    void xf()
    {
        Style s;
        const int numFmt = toInt(attr("numFmtId"));
        // A format defined in the file wins over the built-in one of the same number; if neither
        // gives a text, "General" is used.
        const auto it = numFmts.find(numFmt);
        s.numberFormat = it != numFmts.end() ? it->second : BuiltinNumberFormat(numFmt);
        if (s.numberFormat.isEmpty())
            s.numberFormat = QStringLiteral("General");
        // A negative index turns into a huge size_t and fails the bound check like one past the
        // end, which leaves the default font. Fills and borders below are looked up in the same
        // way.
        const size_t font = size_t(toInt(attr("fontId")));
        if (font < fonts.size()) {
            s.font = fonts[font];
            if (s.font.name.isEmpty())
                s.font.name = FontStyle{}.name;
        }
        const size_t fill = size_t(toInt(attr("fillId")));
        if (fill < fills.size() && fills[fill].pattern != xlNone) {
            const Fill& f = fills[fill];
            s.interiorPattern = f.pattern;
            // A solid fill shows its foreground; a pattern lies over its background.
            s.interiorColor = f.pattern == xlSolid ? (f.fg >= 0 ? f.fg : f.bg) : f.bg;
            // A solid fill whose colours are both automatic, for example theme colours, is given
            // white.
            if (f.pattern == xlSolid && s.interiorColor < 0)
                s.interiorColor = RGB(255, 255, 255);
        }
        const size_t border = size_t(toInt(attr("borderId")));
        if (border < borders.size())
            for (int e = 0; e < EdgeCount; ++e)
                s.borders[e] = borders[border][size_t(e)];
        xfs.push_back(s);
    }

    // Missing or unknown names give the general horizontal and the bottom vertical alignment.
    void alignment(Style& s)
    {
        const sv h = attr("horizontal");
        s.horizontalAlignment = h == "left"               ? xlLeft
                                : h == "center"           ? xlCenter
                                : h == "right"            ? xlRight
                                : h == "fill"             ? xlFill
                                : h == "justify"          ? xlJustify
                                : h == "centerContinuous" ? xlCenterAcrossSelection
                                : h == "distributed"      ? xlDistributed
                                                          : xlGeneral;
        const sv v = attr("vertical");
        s.verticalAlignment = v == "top"           ? xlTop
                              : v == "center"      ? xlCenter
                              : v == "justify"     ? xlJustify
                              : v == "distributed" ? xlDistributed
                                                   : xlBottom;
        s.wrapText = toBool(attr("wrapText"));
        s.shrinkToFit = toBool(attr("shrinkToFit"));
        s.indentLevel = toInt(attr("indent"));
        const int rot = toInt(attr("textRotation"));
        // Values up to 90 are kept as they are, and values above it turn the other way: 120
        // becomes -30. The value 255 marks stacked vertical text.
        s.orientation = rot == 255 ? xlVertical : rot > 90 ? -(rot - 90) : rot;
    }
};

// Writes one sheet part into a Worksheet while it is being parsed. A cell's position and type are
// fixed at its start, its value and formula are gathered from its children, and the cell is stored
// at its end. The lists passed in are held by reference and must outlive the handler. The three
// callbacks are optional and have to be set before parsing starts.
class SheetHandler : public Handler<SheetHandler> {
public:
    SheetHandler(Worksheet& sheet, const std::vector<QString>& strings, const std::vector<int>& styleIds,
                 const std::vector<bool>& dateStyles, bool date1904)
        : m_sheet(sheet), m_strings(strings), m_styleIds(styleIds), m_dateStyles(dateStyles), m_date1904(date1904)
    {
    }
    std::string drawingRid;
    // Called at the start and at the end of each row with its number.
    std::function<void(int)> rowBegun, rowDone;
    // Called when a cell's address lies in another row than the row that holds it.
    std::function<void()> cellOutsideItsRow;

    void start(sv name)
    {
        if (name == "c") {
            cellStart();
        } else if (name == "v" || name == "f") {
            collect();
        } else if (name == "t" && m_inInline) {
            collect();
        } else if (name == "is") {
            // An inline text may consist of several t elements, which are joined in m_inline and
            // become the cell's value when is ends.
            m_inInline = true;
            m_inline.clear();
        } else if (name == "row") {
            rowStart();
        } else if (name == "col") {
            colElement();
        } else if (name == "mergeCell") {
            Area a;
            // A merge whose reference cannot be parsed is skipped without an error.
            if (ParseAddress(qs(attr("ref")), a))
                m_sheet.merge(a);
        } else if (name == "sheetFormatPr") {
            if (has("defaultRowHeight"))
                m_sheet.setStandardHeight(toDouble(attr("defaultRowHeight"), 15));
        } else {
            other(name);
        }
    }

    void end(sv name)
    {
        if (name == "v") {
            // The raw text is kept until the cell ends, because what it means depends on the
            // cell's type and format.
            m_value = take();
            m_hasValue = true;
        } else if (name == "f") {
            m_formula = take();
        } else if (name == "t" && m_inInline) {
            m_inline += take();
        } else if (name == "is") {
            m_inInline = false;
            m_value = m_inline;
            m_hasValue = true;
        } else if (name == "c") {
            cellEnd();
        } else if (name == "row") {
            // All cells of the row are stored by now, so the callback sees the row complete.
            if (rowDone)
                rowDone(m_row);
        } else if (name == "rowBreaks" || name == "colBreaks") {
            m_breaks = 0;
        } else if (name == "oddHeader" || name == "oddFooter") {
            headerFooter(name == "oddHeader", take());
        }
    }

private:
    void rowStart()
    {
        // A row inside a cell would move m_row before that cell is stored, and the cell would land
        // in the wrong row.
        if (m_inCell)
            throw Error(xlErrMethodFailed, QStringLiteral("A cell of the sheet holds a row."));
        // A row without a number follows the one before it; the first such row becomes row 1, as
        // m_row starts at 0.
        m_row = has("r") ? toInt(attr("r")) : m_row + 1;
        m_col = 0;
        if (m_row < 1 || m_row > kMaxRows)
            throw Error(xlErrMethodFailed, QStringLiteral("A row number of the sheet is out of range."));
        if (toBool(attr("customHeight")) || has("ht"))
            if (toBool(attr("customHeight")))
                m_sheet.setRowHeight(m_row, std::clamp(toDouble(attr("ht"), 15), 0.0, 409.0));
        if (toBool(attr("hidden")))
            m_sheet.setRowHidden(m_row, true);
        if (toBool(attr("customFormat")) && has("s"))
            m_sheet.setRowStyle(m_row, styleId(toInt(attr("s"))));
        // Runs after the row number has been checked and before the first cell of the row is
        // stored.
        if (rowBegun)
            rowBegun(m_row);
    }

    void colElement()
    {
        // The run is cut to the columns of the sheet, so a missing or excessive bound cannot lead
        // the loop outside it.
        const int first = std::max(1, toInt(attr("min"), 1));
        const int last = std::min(kMaxCols, toInt(attr("max"), first));
        const bool hidden = toBool(attr("hidden"));
        // A hidden column may be written with no width; it keeps its own.
        const bool custom = has("width") && (toBool(attr("customWidth")) || toDouble(attr("width")) > 0) &&
                            !(hidden && toDouble(attr("width")) == 0);
        double chars = 0;
        if (custom) {
            // The file's width is turned into pixels at 7 per character, and these into characters
            // without the 5 pixels of padding: 9.14 gives 64 pixels and then 8.43. Below 12 pixels
            // the scale is linear: a width of 1 gives 7 pixels and then 0.58. Both formulas give 1
            // at 12 pixels.
            const double px = std::round(toDouble(attr("width")) * 7);
            chars = px < 12 ? px / 12 : (px - 5) / 7;
            chars = std::round(chars * 100) / 100;
        }
        const int style = has("style") ? styleId(toInt(attr("style"))) : -1;
        // A run over the rest of the sheet only carries a style; keep it to the columns in use.
        const int stop = last - first > 1024 && style < 0 && !hidden ? first - 1 : std::min(last, first + 16383);
        for (int c = first; c <= stop; ++c) {
            if (custom)
                m_sheet.setColumnWidth(c, std::clamp(chars, 0.0, 255.0));
            if (hidden)
                m_sheet.setColumnHidden(c, true);
            if (style > 0)
                m_sheet.setColumnStyle(c, style);
        }
    }

    // Translates a cell format index of the file into the style id interned in the workbook. An
    // index outside the list gives style 0.
    int styleId(int xf) const { return xf >= 0 && size_t(xf) < m_styleIds.size() ? m_styleIds[size_t(xf)] : 0; }

    void cellStart()
    {
        const sv ref = attr("r");
        if (!ref.empty()) {
            int c = 0, i = 0;
            // Reads the column letters in base 26: in "AB12", A gives 1 and B gives 1 * 26 + 2 =
            // 28. A reference without capital letters in front gives column 0, which the range
            // check below refuses.
            while (i < int(ref.size()) && ref[size_t(i)] >= 'A' && ref[size_t(i)] <= 'Z')
                c = std::min(c * 26 + (ref[size_t(i++)] - 'A' + 1), kMaxCols + 1); // no wrap past the sheet
            // A reference without a readable row number is placed in the current row.
            const int r = toInt(ref.substr(size_t(i)), m_row);
            m_col = c;
            if (r != m_row) {
                // The callback may throw and so end the parse. If it is not set, the cell is
                // stored where its address says, and m_row follows it.
                if (cellOutsideItsRow)
                    cellOutsideItsRow();
                m_row = r;
            }
        } else {
            // A cell without an address stands right of the one before it; m_col is 0 at the start
            // of a row, so the first goes to column 1.
            ++m_col;
        }
        if (m_col < 1 || m_col > kMaxCols || m_row < 1 || m_row > kMaxRows)
            throw Error(xlErrMethodFailed, QStringLiteral("A cell address of the sheet is out of range."));
        m_inCell = true;
        // Copied out of the attributes, which are gone by the time cellEnd needs the type. A
        // missing style is noted as -1, to keep it apart from format 0.
        m_typeBuf = std::string(attr("t"));
        m_xf = has("s") ? toInt(attr("s")) : -1;
        m_hasValue = false;
        m_value.clear();
        m_formula.clear();
    }

    // Turns the gathered text into a typed value and stores it together with style and formula. A
    // cell that does not say its type is read as a number.
    void cellEnd()
    {
        // With nested cells the inner end clears m_inCell, so the outer end is caught here instead
        // of storing the inner cell's data a second time.
        if (!m_inCell)
            throw Error(xlErrMethodFailed, QStringLiteral("A cell of the sheet ends where none began."));
        m_inCell = false;
        const int style = m_xf >= 0 ? styleId(m_xf) : -1;
        QVariant v;
        if (m_hasValue) {
            const sv t = m_typeBuf;
            if (t == "s") {
                const int i = toInt(m_value, -1);
                // The fallback -1 makes an unreadable index fail in the same way as one beyond the
                // list.
                if (i < 0 || size_t(i) >= m_strings.size())
                    throw Error(xlErrMethodFailed, QStringLiteral("A cell refers to a missing shared text."));
                v = m_strings[size_t(i)];
            } else if (t == "str" || t == "inlineStr") {
                v = QString::fromStdString(m_value);
            } else if (t == "b") {
                v = toBool(m_value);
            } else if (t == "e") {
                v = QVariant::fromValue(CellError::fromText(QString::fromStdString(m_value)));
            } else if (t == "d") {
                const QDateTime dt = QDateTime::fromString(QString::fromStdString(m_value), Qt::ISODate);
                v = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
            } else {
                // NaN as the fallback tells unreadable text from a real 0. An empty v element ends
                // in the error as well.
                double d = toDouble(m_value, std::nan(""));
                if (std::isnan(d))
                    throw Error(xlErrMethodFailed, QStringLiteral("A number of the sheet cannot be read."));
                // Whether a number is a date is known only from its cell format, so the lookup
                // uses the file's own index m_xf and not the interned id. Serials below 0 or from
                // 2958466 up stay plain numbers.
                if (m_xf >= 0 && size_t(m_xf) < m_dateStyles.size() && m_dateStyles[size_t(m_xf)] && d >= 0 &&
                    d < 2958466) {
                    if (m_date1904)
                        d += 1462;
                    v = SerialToDate(d);
                } else {
                    v = d;
                }
            }
        }
        // A cell with no value, no formula and no style beyond the default is not stored, which
        // keeps the sheet from growing over blank cells.
        if (!v.isValid() && style <= 0 && m_formula.empty())
            return;
        // A cell without a style attribute takes the style the sheet reports for its place; one
        // that names a format gets exactly that, even if it is style 0.
        m_sheet.setCell(m_row, m_col, v, style >= 0 ? style : m_sheet.styleAt(m_row, m_col));
        // A shared formula's other cells carry no text of their own: they keep their results.
        if (!m_formula.empty())
            m_sheet.setCellFormula(m_row, m_col, QString::fromStdString(m_formula), v);
    }

    // Handles the page settings, breaks, protection, drawing and selection. Elements that no
    // branch knows are ignored.
    void other(sv name)
    {
        PageSetup& ps = m_sheet.pageSetup();
        if (name == "pageMargins") {
            // Margins are inches in the file and points in the model: 0.7 becomes 50.4.
            ps.leftMargin = toDouble(attr("left"), 0.7) * 72;
            ps.rightMargin = toDouble(attr("right"), 0.7) * 72;
            ps.topMargin = toDouble(attr("top"), 0.75) * 72;
            ps.bottomMargin = toDouble(attr("bottom"), 0.75) * 72;
            ps.headerMargin = toDouble(attr("header"), 0.3) * 72;
            ps.footerMargin = toDouble(attr("footer"), 0.3) * 72;
        } else if (name == "pageSetup") {
            if (has("orientation"))
                ps.orientation = attr("orientation") == "landscape" ? xlLandscape : xlPortrait;
            if (has("paperSize"))
                ps.paperSize = toInt(attr("paperSize"), xlPaperA4);
            if (has("scale"))
                ps.zoom = toInt(attr("scale"), 100);
            ps.fitToPagesWide = has("fitToWidth") ? toInt(attr("fitToWidth"), 1) : 1;
            ps.fitToPagesTall = has("fitToHeight") ? toInt(attr("fitToHeight"), 1) : 1;
            // A zoom of 0 goes with fitting to pages. pageSetUpPr comes earlier in the part, so
            // the scale just read has to be overruled here.
            if (m_fitToPage)
                ps.zoom = 0;
        } else if (name == "pageSetUpPr") {
            m_fitToPage = toBool(attr("fitToPage"));
            if (m_fitToPage)
                ps.zoom = 0;
        } else if (name == "printOptions") {
            ps.centerHorizontally = toBool(attr("horizontalCentered"));
            ps.centerVertically = toBool(attr("verticalCentered"));
        } else if (name == "oddHeader" || name == "oddFooter") {
            collect();
        } else if (name == "rowBreaks") {
            m_breaks = 1;
        } else if (name == "colBreaks") {
            m_breaks = 2;
        } else if (name == "brk") {
            // Breaks marked as not manual are left out; one without the attribute is taken as
            // manual.
            if (has("man") && !toBool(attr("man")))
                return;
            const int id = toInt(attr("id"));
            if (m_breaks == 1 && id > 0)
                m_sheet.addHPageBreak(id + 1);
            else if (m_breaks == 2 && id > 0)
                m_sheet.addVPageBreak(id + 1);
        } else if (name == "sheetProtection") {
            // The attribute holds a 16-bit hash in hexadecimal digits; a missing one gives 0.
            const quint16 hash = quint16(std::strtoul(std::string(attr("password")).c_str(), nullptr, 16));
            m_sheet.setProtection(toBool(attr("sheet")), toBool(attr("objects")), toBool(attr("scenarios")), hash);
        } else if (name == "drawing") {
            drawingRid = std::string(attr("id"));
        } else if (name == "selection") {
            Area a;
            // A selection may list several areas separated by spaces; the first one is used, so
            // "A1:B2 D4" selects A1:B2.
            const QString sq = qs(attr("sqref")).section(QLatin1Char(' '), 0, 0);
            if (!sq.isEmpty() && ParseAddress(sq, a))
                m_sheet.select(AddressOf(a));
        }
    }

    // Splits one header or footer text into its left, centre and right sections: "&LDraft&CPage
    // &P" gives "Draft" on the left and "Page &P" in the centre.
    void headerFooter(bool header, const std::string& text)
    {
        PageSetup& ps = m_sheet.pageSetup();
        QString* parts[3] = {header ? &ps.leftHeader : &ps.leftFooter, header ? &ps.centerHeader : &ps.centerFooter,
                             header ? &ps.rightHeader : &ps.rightFooter};
        const QString t = QString::fromStdString(text);
        int section = 1; // text before any &L/&C/&R is centred
        QString current;
        // Text is appended to its section, so a section that is named twice keeps both pieces.
        auto flush = [&] {
            if (!current.isEmpty())
                *parts[section] += current;
            current.clear();
        };
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i] == u'&' && i + 1 < t.size()) {
                const QChar n = t[i + 1];
                if (n == u'L' || n == u'C' || n == u'R') {
                    flush();
                    section = n == u'L' ? 0 : n == u'C' ? 1 : 2;
                    ++i;
                    continue;
                }
                // Other codes are copied as a pair. This also keeps "&&L" from starting a left
                // section, because the second ampersand is used up with the first. A single
                // ampersand at the very end is kept as text.
                current += t[i];
                current += n;
                ++i;
                continue;
            }
            current += t[i];
        }
        flush();
    }

    Worksheet& m_sheet;
    const std::vector<QString>& m_strings;
    const std::vector<int>& m_styleIds;
    const std::vector<bool>& m_dateStyles;
    bool m_date1904;
    // m_xf keeps the format index of the file, or -1 for none; styleId translates it when the cell
    // is stored.
    int m_row = 0, m_col = 0, m_xf = -1;
    std::string m_typeBuf;
    std::string m_value, m_inline, m_formula;
    bool m_hasValue = false, m_inInline = false, m_fitToPage = false, m_inCell = false;
    // Says which list a brk element belongs to: 0 for none, 1 for rows, 2 for columns.
    int m_breaks = 0;
};

// Collects the pictures' anchors from a drawing part. An entry is added when an anchor starts, and
// m_in is set with it, so the other branches can rely on anchors.back().
class DrawingHandler : public Handler<DrawingHandler> {
public:
    struct Anchor {
        // Column and row count from 0. Offsets and sizes are in EMU, of which 12700 make one
        // point.
        int col = 0, row = 0;
        long long colOff = 0, rowOff = 0;
        long long cx = 0, cy = 0;
        QString name;
        std::string rid;
        bool lockAspect = true;
    };
    std::vector<Anchor> anchors;

    void start(sv name)
    {
        if (name == "twoCellAnchor" || name == "oneCellAnchor" || name == "absoluteAnchor") {
            anchors.emplace_back();
            m_in = true;
            m_part = 0;
        } else if (!m_in) {
            return;
        } else if (name == "from") {
            m_part = 1;
        } else if (name == "to") {
            // The lower right corner is not read; its col and row elements are ignored because
            // m_part is not 1, and the size comes from ext.
            m_part = 2;
        } else if (m_part == 1 && (name == "col" || name == "row" || name == "colOff" || name == "rowOff")) {
            // ext elements in extension lists carry no cx and are passed over by the next branch,
            // so they do not overwrite the size.
            collect();
        } else if (name == "ext" && has("cx")) {
            anchors.back().cx = std::atoll(std::string(attr("cx")).c_str());
            anchors.back().cy = std::atoll(std::string(attr("cy")).c_str());
        } else if (name == "cNvPr") {
            anchors.back().name = qs(attr("name"));
        } else if (name == "picLocks") {
            // The aspect ratio stays locked unless the attribute is present and false.
            anchors.back().lockAspect = !has("noChangeAspect") || toBool(attr("noChangeAspect"));
        } else if (name == "blip") {
            anchors.back().rid = std::string(attr("embed"));
        }
    }
    void end(sv name)
    {
        if (!m_in)
            return;
        if (name == "from" || name == "to") {
            m_part = 0;
        } else if (m_part == 1 && m_collect) {
            const std::string t = take();
            Anchor& a = anchors.back();
            if (name == "col")
                a.col = toInt(t);
            else if (name == "row")
                a.row = toInt(t);
            else if (name == "colOff")
                a.colOff = std::atoll(t.c_str());
            else if (name == "rowOff")
                a.rowOff = std::atoll(t.c_str());
        } else if (name == "twoCellAnchor" || name == "oneCellAnchor" || name == "absoluteAnchor") {
            m_in = false;
        }
    }

private:
    bool m_in = false;
    int m_part = 0;
};

// Resolves a relationship target against the folder of the part that holds it.
std::string resolve(const std::string& base, const std::string& target)
{
    // A target with a leading slash counts from the root of the package, whose part names are
    // written without that slash.
    if (!target.empty() && target[0] == '/')
        return target.substr(1);
    // Each "../" removes one folder. For "xl/worksheets/sheet1.xml" and "../drawings/drawing1.xml"
    // the folder "xl/worksheets/" shrinks to "xl/", which gives "xl/drawings/drawing1.xml". Steps
    // beyond the root leave the folder empty.
    std::string dir = base.substr(0, base.rfind('/') + 1);
    std::string t = target;
    while (t.rfind("../", 0) == 0) {
        t = t.substr(3);
        if (!dir.empty())
            dir.pop_back();
        dir = dir.substr(0, dir.rfind('/') + 1);
    }
    return dir + t;
}

// The relationships of "xl/worksheets/sheet1.xml" are in "xl/worksheets/_rels/sheet1.xml.rels".
// For a part without a folder, npos + 1 wraps to 0 and the formula still holds.
std::string relsOf(const std::string& part)
{
    const size_t slash = part.rfind('/');
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

// What every sheet of a package needs: its list of sheets and names, its shared texts and styles
// (interned into the workbook).
struct PackageParts {
    ZipPackage pkg;
    WorkbookHandler wb;
    RelsHandler wbRels;
    SharedStringsHandler ss;
    // styleIds and dateStyles are both indexed by the position of the format in cellXfs, so they
    // must be filled in step.
    std::vector<int> styleIds;
    std::vector<bool> dateStyles;

    PackageParts(const QByteArray& data, Workbook& book) : pkg(data)
    {
        if (!pkg.has("xl/workbook.xml"))
            throw Error(xlErrMethodFailed, QStringLiteral("The file holds no workbook."));
        parse(pkg.read("xl/workbook.xml"), wb);
        parse(pkg.read("xl/_rels/workbook.xml.rels"), wbRels);
        StylesHandler st;
        parse(pkg.read("xl/sharedStrings.xml"), ss);
        parse(pkg.read("xl/styles.xml"), st);
        styleIds.reserve(st.xfs.size());
        for (const Style& s : st.xfs) {
            styleIds.push_back(book.styles().intern(s));
            dateStyles.push_back(IsDateFormat(s.numberFormat));
        }
    }

    // The sheet's part; "" when the package lacks it (chart sheets and the like carry no cells).
    std::string sheetPart(const SheetEntry& e)
    {
        const auto t = wbRels.targets.find(e.rid);
        // A sheet with no relationship at all is an error, unlike one whose relationship leads to
        // a part that the package lacks.
        if (t == wbRels.targets.end())
            throw Error(xlErrMethodFailed, QStringLiteral("The sheet %1 is missing from the file.").arg(e.name));
        const std::string part = resolve("xl/workbook.xml", t->second);
        return pkg.has(part) ? part : std::string();
    }
};

// Fills the book directly as it goes, so when it throws, the sheets added up to then remain in the
// book.
void readXlsx(const QByteArray& data, Workbook& book)
{
    PackageParts parts(data, book);
    const WorkbookHandler& wb = parts.wb;
    ZipPackage& pkg = parts.pkg;

    // Counts all entries of the sheet list, including those skipped for lack of a part, because
    // defined names refer to positions in that list.
    int index = 0;
    for (const SheetEntry& e : wb.sheets) {
        const std::string part = parts.sheetPart(e);
        if (part.empty()) {
            ++index;
            continue;
        }
        Worksheet& sheet = book.addWorksheet(e.name);
        SheetHandler sh(sheet, parts.ss.strings, parts.styleIds, parts.dateStyles, wb.date1904);
        parseStreamed(pkg, part, sh);
        for (const auto& [name, value] : wb.names) {
            if (value.first != index)
                continue;
            QString text = QString::fromStdString(value.second);
            // "'Sheet 1'!$A$1:$B$2" -> "$A$1:$B$2"; print titles may hold rows and columns.
            QStringList refs;
            // Print titles may join two references with a comma: "Sheet1!$A:$B,Sheet1!$1:$2" gives
            // "$A:$B" and "$1:$2".
            for (const QString& piece : text.split(QLatin1Char(',')))
                refs << piece.section(QLatin1Char('!'), -1);
            if (name == "_xlnm.Print_Area") {
                sheet.pageSetup().printArea = refs.value(0);
            } else if (name == "_xlnm.Print_Titles") {
                for (const QString& r : refs) {
                    Area a;
                    // The dollar signs are removed for the parser only; the page setup keeps the
                    // reference with them.
                    if (!ParseAddress(QString(r).remove(QLatin1Char('$')), a))
                        continue;
                    if (a.entireRows())
                        sheet.pageSetup().printTitleRows = r;
                    else if (a.entireColumns())
                        sheet.pageSetup().printTitleColumns = r;
                }
            }
        }
        // The drawing's id is known only after the sheet has been parsed. From there the path
        // leads through the sheet's relationships to the drawing part, and through the drawing's
        // relationships to the image bytes.
        if (!sh.drawingRid.empty()) {
            RelsHandler sheetRels;
            parse(pkg.read(relsOf(part)), sheetRels);
            const auto d = sheetRels.targets.find(sh.drawingRid);
            if (d != sheetRels.targets.end()) {
                const std::string drawingPart = resolve(part, d->second);
                DrawingHandler dh;
                parse(pkg.read(drawingPart), dh);
                RelsHandler drawingRels;
                parse(pkg.read(relsOf(drawingPart)), drawingRels);
                int highest = 0;
                for (const auto& a : dh.anchors) {
                    const auto m = drawingRels.targets.find(a.rid);
                    // An anchor whose id leads to no relationship is skipped, such as one that
                    // holds no blip.
                    if (m == drawingRels.targets.end())
                        continue;
                    const std::string bytes = pkg.read(resolve(drawingPart, m->second));
                    const QByteArray img(bytes.data(), qsizetype(bytes.size()));
                    double nw = 0, nh = 0;
                    // For an image that cannot be decoded both sizes stay 0, and the picture is
                    // added all the same.
                    PictureNaturalSize(img, nw, nh);
                    // Anchors count cells from 0 and the sheet from 1. EMU become points: a cx of
                    // 1270000 is 100 points wide.
                    Picture& p = sheet.addPicture(img, a.row + 1, a.col + 1, a.cx / 12700.0, a.cy / 12700.0);
                    p.colOffset = a.colOff / 12700.0;
                    p.rowOffset = a.rowOff / 12700.0;
                    p.naturalWidth = nw;
                    p.naturalHeight = nh;
                    p.lockAspectRatio = a.lockAspect;
                    if (!a.name.isEmpty())
                        p.name = a.name;
                    bool ok = false;
                    // The last word of the name may be a number: "Picture 7" gives 7. The sheet's
                    // next number is then raised to at least 8, above the numbers read here.
                    const int n = a.name.section(QLatin1Char(' '), -1).toInt(&ok);
                    if (ok)
                        highest = std::max(highest, n);
                }
                sheet.setNextShapeNumber(std::max(sheet.nextShapeNumber(), highest + 1));
            }
        }
        ++index;
    }
    // The tab counts from 0 and activate from 1. A tab outside the book's worksheets activates
    // nothing.
    if (wb.activeTab >= 0 && wb.activeTab < book.worksheetCount())
        book.activate(wb.activeTab + 1);
}

// A cell outside its row: the rows cannot be handed out one by one as the whole sheet holds them.
struct CellOutsideItsRow {};

// The first worksheet's rows, each handed out at its end and then dropped from the sheet; false when
// the package holds no worksheet.
bool readXlsxRows(const QByteArray& data, const std::function<void(const Worksheet&, int)>& row)
{
    // The rows pass through a workbook of its own that lives as long as this call, so a row
    // handler must not keep the sheet it is given.
    Workbook book;
    PackageParts parts(data, book);
    for (const SheetEntry& e : parts.wb.sheets) {
        const std::string part = parts.sheetPart(e);
        if (part.empty())
            continue;
        Worksheet& sheet = book.addWorksheet(e.name);
        SheetHandler sh(sheet, parts.ss.strings, parts.styleIds, parts.dateStyles, parts.wb.date1904);
        // Each row is alone on the sheet, so it would widen the sheet at every cell and grow one cell at
        // a time: it is given the room of the widest row so far at its start.
        int widest = 0;
        sh.rowBegun = [&](int r) {
            if (widest > 0)
                sheet.reserveRow(r, widest);
        };
        // The exception is not derived from std::exception, so ReadXlsxRows can tell it from a
        // corrupt file.
        sh.cellOutsideItsRow = [] { throw CellOutsideItsRow{}; };
        sh.rowDone = [&](int r) {
            // Measured before the row is deleted, as the sheet holds its cells only until then.
            widest = std::max(widest, sheet.lastColumn());
            row(sheet, r);
            // The rows come in order: no row lies beyond this one to move up.
            sheet.deleteRows(r, r);
        };
        parseStreamed(parts.pkg, part, sh);
        // Returning inside the loop limits the work to the first entry that has a part; later
        // sheets are not touched.
        return true;
    }
    return false;
}

// What the caller's row handler threw, carried past the reader's own error handling.
struct RowHandlerThrew {};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(xlErrMethodFailed, QStringLiteral("The file %1 could not be opened.").arg(path));
    return f.readAll();
}

} // namespace

// Decodes the image to learn its size in pixels and its resolution. On failure width and height
// are left as the caller set them.
bool PictureNaturalSize(const QByteArray& data, double& width, double& height)
{
    QImage image;
    if (!image.loadFromData(data))
        return false;
    // Files store whole dots per metre, so the result is rounded back to a whole dpi: 11811 *
    // 0.0254 = 299.9994 becomes 300, and 600 pixels are then 144 points. Without a resolution 96
    // dpi is assumed.
    const double dpiX = image.dotsPerMeterX() > 0 ? std::round(image.dotsPerMeterX() * 0.0254) : 96.0;
    const double dpiY = image.dotsPerMeterY() > 0 ? std::round(image.dotsPerMeterY() * 0.0254) : 96.0;
    width = image.width() * 72.0 / dpiX;
    height = image.height() * 72.0 / dpiY;
    return true;
}

// Returns the error and leaves the throwing to the caller.
Error CorruptFile(const QString& path)
{
    return Error(xlErrMethodFailed, QStringLiteral("The file %1 is corrupt, protected or is no workbook.").arg(path));
}

void ReadXlsx(const QString& path, Workbook& book)
{
    const sys::CNumericScope cNumbers;
    // Read outside the try block, so a file that cannot be opened keeps its own message and is not
    // reported as corrupt.
    const QByteArray data = fileBytes(path);
    try {
        readXlsx(data, book);
    } catch (const std::exception&) {
        // The package's, the parser's and the model's complaints alike (an xl::Error too).
        throw CorruptFile(path);
    }
}

// Tells three outcomes apart: rows delivered, no worksheet, and a sheet that must be read whole.
// Errors in the file and errors thrown by the row handler leave by different ways.
RowsRead ReadXlsxRows(const QString& path, const std::function<void(const Worksheet&, int)>& row)
{
    const sys::CNumericScope cNumbers;
    const QByteArray data = fileBytes(path);
    std::exception_ptr thrown;
    bool found = false;
    try {
        found = readXlsxRows(data, [&](const Worksheet& sheet, int r) {
            try {
                row(sheet, r);
            } catch (...) {
                // The handler's exception is stored and replaced by a type not derived from
                // std::exception. Otherwise the last catch below would report the caller's own
                // error as a corrupt file.
                thrown = std::current_exception();
                throw RowHandlerThrew{};
            }
        });
    } catch (const RowHandlerThrew&) {
        std::rethrow_exception(thrown);
    } catch (const CellOutsideItsRow&) {
        // Rows that ended before the stray cell have already been handed out, so a caller that
        // goes on to read the whole sheet has to discard them.
        return RowsRead::NeedsWholeSheet;
    } catch (const std::exception&) {
        throw CorruptFile(path);
    }
    return found ? RowsRead::Done : RowsRead::NoWorksheet;
}

} // namespace quorvel::xl
