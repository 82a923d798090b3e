#include "app/SupDrawTemplate.h"

#include "platform/xl/Workbook.h"

#include <QFileInfo>

namespace quorvel {

using namespace xl;

namespace {

// Column widths of the page block, A to AR, in characters of the standard font.
// A-G unit counts, H total, I item, J description, K-O drawing, P manufacturer, Q-V original
// manufacturer, W-X part numbers, Y-AA, AB unit of measure, AC-AD, AE price, AF delivery and
// sheet number, AG-AI the three quantities (AI also the print date); AJ-AR lie beyond the printed page.
constexpr double kWidths[44] = {2.71, 2.71, 2.71, 2.71, 2.71, 2.71, 2.71, 4.71, 3.71, 16,   2.71,
                                2.71, 2.71, 2.71, 2.71, 12,   2.71, 2.71, 2.71, 2.71, 2.71, 2.71,
                                12,   12,   2.71, 2.71, 2.71, 5,    2.71, 2.71, 8,    6,    4,
                                4,    7,    2.71, 2.71, 2.71, 2.71, 2.71, 2.71, 2.71, 2.71, 2.71};

// Columns after which the part-line area has a vertical rule.
constexpr const char* kPartRules[] = {"G15:G42",   "H15:H42",   "I15:I42",   "O15:O42",   "V15:V42",  "AA15:AA42",
                                      "AD15:AD42", "AE15:AE42", "AF15:AF42", "AG15:AG42", "AH15:AH42"};
constexpr const char* kHeadingRules[] = {"G12:G14",   "H12:H14",   "I12:I14",   "O12:O14",   "V12:V14",  "AA12:AA14",
                                         "AD12:AD14", "AE12:AE14", "AF12:AF14", "AG14:AG14", "AH14:AH14"};

void build(Worksheet& s)
{
    s.setName(QStringLiteral("SPIR"));
    for (int c = 1; c <= 44; ++c)
        s.setColumnWidth(c, kWidths[c - 1]);
    s.setRowHeight(1, 18);
    for (int r = 2; r <= 49; ++r)
        s.setRowHeight(r, 11.5);

    Range block = s.range(QStringLiteral("A1:AR49"));
    block.font().setName(QStringLiteral("Arial"));
    block.font().setSize(7);
    block.setVerticalAlignment(xlCenter);

    // Title and logo box.
    s.range(QStringLiteral("A1:AF1")).font().setSize(11);
    s.range(QStringLiteral("A1:AF1")).font().setBold(true);
    s.range(QStringLiteral("AG1:AI4")).borderAround(xlContinuous, xlThin, 1);
    s.range(QStringLiteral("AH2")).setHorizontalAlignment(xlCenter);
    s.range(QStringLiteral("AG10")).font().setItalic(true);
    s.range(QStringLiteral("AG10")).font().setSize(6);

    // Equipment area: headings in rows 3 and 4, seven equipment rows below.
    s.range(QStringLiteral("A3:AD4")).font().setBold(true);
    s.range(QStringLiteral("A3:AD4")).borderAround(xlContinuous, xlThin, 1);
    s.range(QStringLiteral("A5:AD11")).borderAround(xlContinuous, xlThin, 1);
    s.range(QStringLiteral("A5:AD11")).borders(xlInsideHorizontal).setLineStyle(xlDot);
    s.range(QStringLiteral("A5:AD11")).setHorizontalAlignment(xlLeft);

    // Part-line area: headings in rows 12 to 14, fourteen lines of two rows.
    Range heads = s.range(QStringLiteral("A12:AI14"));
    heads.font().setBold(true);
    heads.setWrapText(false);
    heads.borderAround(xlContinuous, xlMedium, 1);
    heads.interior().setColor(RGB(230, 230, 230));
    for (const char* a : kHeadingRules)
        s.range(QString::fromLatin1(a)).borders(xlEdgeRight).setLineStyle(xlContinuous);
    s.range(QStringLiteral("AG13:AI13")).borders(xlEdgeBottom).setLineStyle(xlContinuous);
    s.range(QStringLiteral("AG14:AI14")).setHorizontalAlignment(xlCenter);
    s.range(QStringLiteral("AE14")).setHorizontalAlignment(xlRight);
    Range parts = s.range(QStringLiteral("A15:AI42"));
    parts.borderAround(xlContinuous, xlMedium, 1);
    for (int r = 16; r <= 42; r += 2)
        s.range(r, 1, r, 35).borders(xlEdgeBottom).setLineStyle(xlContinuous);
    for (const char* a : kPartRules)
        s.range(QString::fromLatin1(a)).borders(xlEdgeRight).setLineStyle(xlContinuous);
    s.range(QStringLiteral("A15:G42")).setHorizontalAlignment(xlCenter);
    s.range(QStringLiteral("AG15:AI42")).setHorizontalAlignment(xlCenter);
    s.range(QStringLiteral("AF15:AF42")).setHorizontalAlignment(xlCenter);
    s.range(QStringLiteral("I15:I42")).setHorizontalAlignment(xlCenter);

    // Remarks, signature and the SPIR and supplier data.
    Range footer = s.range(QStringLiteral("B43:AI49"));
    footer.borderAround(xlContinuous, xlMedium, 1);
    s.range(QStringLiteral("B43")).font().setBold(true);
    s.range(QStringLiteral("B47")).font().setBold(true);
    Range remarks = s.range(QStringLiteral("B44:K46"));
    remarks.setVerticalAlignment(xlCenter);
    remarks.setWrapText(true);
    remarks.setMergeCells(true);
    remarks.borderAround(xlContinuous, xlThin, 1);
    s.range(QStringLiteral("B48:K48")).borders(xlEdgeBottom).setLineStyle(xlDot);
    s.range(QStringLiteral("L43:L49")).borders(xlEdgeRight).setLineStyle(xlContinuous);
    s.range(QStringLiteral("W43:W49")).borders(xlEdgeRight).setLineStyle(xlContinuous);
    s.range(QStringLiteral("AD43:AD49")).borders(xlEdgeRight).setLineStyle(xlContinuous);
    s.range(QStringLiteral("AE49:AI49")).borders(xlEdgeTop).setLineStyle(xlContinuous);
    s.range(QStringLiteral("AF49")).setHorizontalAlignment(xlLeft);
    s.range(QStringLiteral("AI49")).setNumberFormat(QStringLiteral("dd-mmm-yyyy"));
    s.range(QStringLiteral("AI49")).setHorizontalAlignment(xlLeft);
    s.columns(QStringLiteral("W:X")).setNumberFormat(QStringLiteral("@"));
    // Drawing and position numbers ("1/2") and the SPIR and supplier data (a revision "2.00") are
    // shown as written, never read as dates or numbers.
    for (const char* a : {"K15:K42", "B44", "P43:P48", "AA43:AA49", "AH43:AH45", "AE46"})
        s.range(QString::fromLatin1(a)).setNumberFormat(QStringLiteral("@"));

    PageSetup& ps = s.pageSetup();
    ps.orientation = xlLandscape;
    ps.paperSize = xlPaperA4;
    ps.leftMargin = ps.rightMargin = ps.topMargin = ps.bottomMargin = 0.5 / 2.54 * 72;
    ps.headerMargin = ps.footerMargin = 0.3 / 2.54 * 72;
    ps.zoom = 75;
    ps.centerHorizontally = true;
    ps.centerVertically = true;
}

} // namespace

bool WriteFormTemplate(const QString& path, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("%1 exists already; it is left as it is.").arg(path);
        return false;
    }
    try {
        auto book = Workbook::Add();
        build(book->worksheet(1));
        book->saveAs(path);
        return true;
    } catch (const Error& e) {
        if (error)
            *error = e.description();
        return false;
    }
}

} // namespace quorvel
