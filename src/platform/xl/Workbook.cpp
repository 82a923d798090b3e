/*
 * Creates, opens and saves workbooks, hands out their sheets, and turns dates and typed text into
 * cell values. Open picks a reader by the file's first bytes, and ReadSheetRows goes through Open
 * when the row reader can't finish the job. The path, caption and saved flag are set after a read
 * or write has succeeded. ReadTypedText tries a number first, then a date, and falls back to the
 * text itself; both attempts follow the user's locale.
 */
#include "platform/xl/Workbook.h"

#include "platform/runtime/Locale.h"
#include "platform/runtime/Runtime.h"
#include "platform/xl/SheetRows.h"
#include "platform/xl/XlsxIO.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace quorvel::xl {

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

// addWorksheet clears the saved flag, so the new book starts out as unsaved.
std::unique_ptr<Workbook> Workbook::Add()
{
    auto book = std::make_unique<Workbook>();
    book->addWorksheet();
    book->setCaption(QStringLiteral("Book1"));
    return book;
}

// Open sets the path, caption and saved flag for the template itself, so they are replaced
// afterwards. Invoice.xltx gives the caption Invoice1.
std::unique_ptr<Workbook> Workbook::Add(const QString& templatePath)
{
    auto book = Open(templatePath);
    book->setFullName(QString());
    book->setCaption(QFileInfo(templatePath).completeBaseName() + QLatin1Char('1'));
    book->setSaved(false);
    return book;
}

namespace {

enum class FileKind { Xlsx, Xls };

// The content decides, not the extension: an .xlsx file renamed to .xls is still read as Xlsx. A
// file shorter than a signature matches neither and throws.
FileKind KindOfWorkbook(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        throw Error(xlErrMethodFailed, QStringLiteral("The file %1 could not be found or opened.").arg(path));
    const QByteArray head = f.read(8);
    if (head.startsWith("PK\x03\x04"))
        return FileKind::Xlsx;
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return FileKind::Xls;
    throw Error(xlErrMethodFailed, QStringLiteral("The file %1 is not a workbook.").arg(path));
}

// Builds the error without throwing it, so Open and ReadSheetRows report the same text.
Error NoWorksheet(const QString& path)
{
    return Error(xlErrMethodFailed, QStringLiteral("The workbook %1 holds no worksheet.").arg(path));
}

} // namespace

std::unique_ptr<Workbook> Workbook::Open(const QString& path)
{
    auto book = std::make_unique<Workbook>();
    if (KindOfWorkbook(path) == FileKind::Xlsx)
        ReadXlsx(path, *book);
    else
        ReadXls(path, *book);
    if (book->worksheetCount() == 0)
        throw NoWorksheet(path);
    book->setFullName(QFileInfo(path).absoluteFilePath());
    book->setCaption(QFileInfo(path).fileName());
    // Has to follow the reading, because adding a sheet clears the flag.
    book->setSaved(true);
    return book;
}

void ReadSheetRows(const QString& path, const std::function<void(const Worksheet&, int)>& row)
{
    if (KindOfWorkbook(path) == FileKind::Xlsx) {
        const RowsRead read = ReadXlsxRows(path, row);
        if (read == RowsRead::NoWorksheet)
            throw NoWorksheet(path);
        // Any other result falls through to the full read below, which starts again from row 1.
        if (read == RowsRead::Done)
            return;
    }
    const std::unique_ptr<Workbook> book = Workbook::Open(path);
    const Worksheet& sheet = book->worksheet(1);
    // Here every call gets the same whole sheet, so the callback must pick its cells by the row
    // number.
    for (int r = 1; r <= sheet.lastRow(); ++r)
        row(sheet, r);
}

// Counts from 1: index 1 is m_sheets[0]. The sheets are held by pointer, so the reference stays
// good when others are added.
Worksheet& Workbook::worksheet(int index)
{
    if (index < 1 || index > worksheetCount())
        throw Error(9, QStringLiteral("Subscript out of range"));
    return *m_sheets[size_t(index - 1)];
}

// Ignores case, so "sheet1" finds "Sheet1".
Worksheet& Workbook::worksheet(const QString& name)
{
    for (auto& s : m_sheets)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return *s;
    throw Error(9, QStringLiteral("Subscript out of range"));
}

Worksheet& Workbook::addWorksheet(const QString& name)
{
    QString n = name;
    if (n.isEmpty()) {
        // Numbering starts after the sheet count and doesn't fill gaps: with Sheet1 and Sheet3, it
        // tries Sheet3, finds it taken and settles on Sheet4.
        int i = worksheetCount() + 1;
        auto taken = [&](const QString& candidate) {
            for (auto& s : m_sheets)
                if (s->name().compare(candidate, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        while (taken(QStringLiteral("Sheet%1").arg(i)))
            ++i;
        n = QStringLiteral("Sheet%1").arg(i);
    }
    // Checked before the new sheet joins the list, where it would otherwise match itself.
    for (auto& s : m_sheets)
        if (s->name().compare(n, Qt::CaseInsensitive) == 0)
            throw Error(xlErrMethodFailed, QStringLiteral("A sheet named %1 exists already.").arg(n));
    m_sheets.push_back(std::make_unique<Worksheet>(this, QString()));
    m_sheets.back()->setName(n);
    m_saved = false;
    return *m_sheets.back();
}

QString Workbook::saveAs(const QString& path)
{
    QString target = path;
    static const QRegularExpression ext(QStringLiteral("\\.(xlsx|xlsm|xls|xltx|xlt)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    // An unknown ending is kept as part of the name: Report.v2 becomes Report.v2.xlsx.
    if (!ext.match(target).hasMatch())
        target += QStringLiteral(".xlsx");
    // Writes first, so if this throws, the book keeps its former path, caption and saved flag.
    WriteXlsx(*this, target);
    m_path = QFileInfo(target).absoluteFilePath();
    m_caption = QFileInfo(target).fileName();
    m_saved = true;
    return m_path;
}

// Leaves the book's own path, caption and saved flag alone, and takes the path as given, without
// adding an extension.
void Workbook::saveCopyAs(const QString& path) const
{
    WriteXlsx(*this, path);
}

void Workbook::save()
{
    if (m_path.isEmpty())
        throw Error(xlErrMethodFailed, QStringLiteral("The workbook has no file name yet."));
    WriteXlsx(*this, m_path);
    m_saved = true;
}

// Handles PAGE.SETUP alone and returns false for other macros. True means the macro was
// recognised, even if no argument changed a setting.
bool Workbook::executeExcel4Macro(const QString& macro)
{
    const QString m = macro.trimmed();
    if (!m.startsWith(QLatin1String("PAGE.SETUP("), Qt::CaseInsensitive) || !m.endsWith(QLatin1Char(')')))
        return false;
    // "PAGE.SETUP(" has 11 characters; the length also leaves out the closing parenthesis.
    const QStringList args = m.mid(11, m.size() - 12).split(QLatin1Char(','));
    PageSetup& ps = activeSheet().pageSetup();
    // i counts arguments from 1. A missing, blank or non-numeric one leaves the margin as it was;
    // 0.5 inches becomes 36 points.
    auto inches = [&](int i, double& target) {
        if (i - 1 < args.size() && !args[i - 1].trimmed().isEmpty()) {
            bool ok = false;
            const double v = args[i - 1].trimmed().toDouble(&ok);
            if (ok)
                target = v * 72.0;
        }
    };
    inches(3, ps.leftMargin);
    inches(4, ps.rightMargin);
    inches(5, ps.topMargin);
    inches(6, ps.bottomMargin);
    if (args.size() >= 11 && !args[10].trimmed().isEmpty()) {
        const int o = args[10].trimmed().toInt();
        // Other values, including the 0 that toInt gives for unreadable text, keep the current
        // orientation.
        if (o == xlPortrait || o == xlLandscape)
            ps.orientation = o;
    }
    return true;
}

// Dates.

namespace {
// Counted from this day, 1 March 1900 is 61, the same number Excel gives it, and 1 January 2024 is
// 45292.
const QDate kEpoch(1899, 12, 30);
}

double DateToSerial(const QDate& d)
{
    return double(kEpoch.daysTo(d));
}

// The time becomes a fraction of the day's 86400000 milliseconds: 18:00 adds 0.75.
double DateToSerial(const QDateTime& dt)
{
    const QTime t = dt.time();
    return DateToSerial(dt.date()) + (t.msecsSinceStartOfDay() / 86400000.0);
}

QVariant SerialToDate(double serial)
{
    // Rounds down for negative serials too, so the time part is never negative: -0.25 is day -1 at
    // 18:00.
    const double days = std::floor(serial);
    const QDate d = kEpoch.addDays(qint64(days));
    const qint64 ms = std::llround((serial - days) * 86400000.0);
    // A whole day comes back as a QDate, without a time.
    if (ms == 0)
        return d;
    // Rounding can reach a full day, which is no valid QTime: 1.9999999999 rounds to 86400000 ms
    // and becomes the next day.
    if (ms >= 86400000)
        return d.addDays(1);
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// Typed text.

namespace {

// A number as typed in the user's form: sign or parentheses, digits grouped by thousands with the
// user's separator or not grouped, the user's decimal separator, an exponent, a percent sign.
std::optional<double> readTypedNumber(const QString& t, QString* format)
{
    const runtime::LocaleValues& values = runtime::locale();
    const QString point = values.decimalSeparator.isEmpty() ? QStringLiteral(".") : values.decimalSeparator;
    // If both separators are the same, grouping is switched off and the character counts as the
    // decimal separator.
    const QString group = values.thousandSeparator == point ? QString() : values.thousandSeparator;
    // The pattern of the separators last seen, made again only when the user's separators change.
    thread_local QString patternPoint, patternGroup;
    thread_local QRegularExpression number;
    if (!number.isValid() || number.pattern().isEmpty() || patternPoint != point || patternGroup != group) {
        // Groups after the first need exactly three digits: with a comma, 1,234 matches but 1,23
        // does not.
        const QString grouped = group.isEmpty() ? QString()
                                                : QStringLiteral("\\d{1,3}(?:") + QRegularExpression::escape(group) +
                                                      QStringLiteral("\\d{3})+|");
        // Captures: 1 sign, 2 opening parenthesis, 3 whole digits, 4 separator with decimals, 5
        // exponent, 6 closing parenthesis, 7 percent sign.
        number.setPattern(QStringLiteral("^([-+]?)(\\()?(") + grouped + QStringLiteral("\\d*)(") +
                          QRegularExpression::escape(point) + QStringLiteral("\\d*)?(?:[eE]([-+]?\\d+))?(\\))?(%)?$"));
        patternPoint = point;
        patternGroup = group;
    }
    const QRegularExpressionMatch n = number.match(t);
    // The pattern alone would allow a lone separator, an unpaired parenthesis, or a sign together
    // with parentheses; these are turned away here.
    if (!n.hasMatch() || (n.captured(3).isEmpty() && n.captured(4).size() <= point.size()) ||
        n.captured(2).isEmpty() != n.captured(6).isEmpty() || (n.captured(1).size() && n.captured(2).size()))
        return std::nullopt;
    QString digits = n.captured(3);
    const bool isGrouped = !group.isEmpty() && digits.contains(group);
    if (isGrouped)
        digits.remove(group);
    const QString decimals = n.captured(4).mid(point.size());
    // Rebuilds the number in the C locale's form: with a decimal comma and grouping dots, 1.234,5
    // becomes 1234.5, and ,5 becomes 0.5.
    QString s = digits.isEmpty() ? QStringLiteral("0") : digits;
    if (!decimals.isEmpty())
        s += QLatin1Char('.') + decimals;
    if (!n.captured(5).isEmpty())
        s += QLatin1Char('e') + n.captured(5);
    bool ok = false;
    double v = QLocale::c().toDouble(s, &ok);
    // An exponent too large for a double, as in 1e999, is not taken as a number.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    if (n.captured(1) == QLatin1String("-") || !n.captured(2).isEmpty())
        v = -v;
    // A percent sign outranks grouping, and grouping outranks an exponent. A plain number suggests
    // no format.
    if (format) {
        const bool withDecimals = !decimals.isEmpty();
        if (!n.captured(7).isEmpty())
            *format = withDecimals ? QStringLiteral("0.00%") : QStringLiteral("0%");
        else if (isGrouped)
            *format = withDecimals ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0");
        else if (!n.captured(5).isEmpty())
            *format = QStringLiteral("0.00E+00");
    }
    return n.captured(7).isEmpty() ? v : v / 100.0;
}

// A date in the user's short form, whatever it holds (blanks and month names too), or year first;
// optionally followed by a time of day.
QVariant readTypedDate(const QString& t, QString* format)
{
    // The first group is lazy, so a time at the end is split off: "31.01.2024 14:30" gives the
    // date text, 14 and 30.
    static const QRegularExpression withTime(
        QStringLiteral("^(.+?)(?:(?:\\s+|T)(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QRegularExpressionMatch m = withTime.match(t);
    if (!m.hasMatch())
        return {};
    const std::optional<QDate> date = runtime::ReadShortDate(m.captured(1));
    if (!date || date->year() < 1900)
        return {};
    if (m.captured(2).isEmpty()) {
        if (format)
            *format = QStringLiteral("m/d/yyyy");
        return *date;
    }
    // Missing seconds capture as empty text, which toInt reads as 0.
    const QTime time(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (!time.isValid())
        return {};
    if (format)
        *format = QStringLiteral("m/d/yyyy h:mm");
    // Midnight yields a plain date, as in SerialToDate, but the suggested format still shows the
    // time.
    return time == QTime(0, 0) ? QVariant(*date) : QVariant(QDateTime(*date, time));
}

// Whether the user's short date form begins with a name (of a day or month) or other text rather
// than digits.
bool shortDateMayStartWithText()
{
    // "ddd" also covers "dddd", and "MMM" covers "MMMM"; a quote opens literal text.
    const QString pattern = runtime::locale().shortDateFormat.trimmed();
    return pattern.startsWith(u'\'') || pattern.startsWith(QLatin1String("ddd")) ||
           pattern.startsWith(QLatin1String("MMM"));
}

} // namespace

// Read in the user's locale, as the spreadsheet program reads typed input there: the text a writer
// makes with CStr reads back as the same number. Files are never read through it: a number in a file
// has one form in every locale.
QVariant ReadTypedText(const QString& text, QString* format)
{
    // Cleared up front, so an empty format afterwards means that none is suggested.
    if (format)
        format->clear();
    if (text.isEmpty())
        return QVariant();
    // A leading apostrophe forces text: '00123 stays 00123 with its zeros.
    if (text.startsWith(QLatin1Char('\'')))
        return text.mid(1);
    const QString t = text.trimmed();
    // Only a text that starts like a number or a date, or reads TRUE or FALSE, becomes a value.
    const QChar first = t.isEmpty() ? QChar() : t[0];
    const QString& point = runtime::locale().decimalSeparator;
    const bool numeric =
        first.isDigit() || first == u'-' || first == u'+' || first == u'(' || (!point.isEmpty() && t.startsWith(point));
    if (!numeric) {
        if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return false;
        if (!shortDateMayStartWithText())
            return text;
    } else if (const std::optional<double> number = readTypedNumber(t, format)) {
        // A text that fails as a number goes on to the date reader: with a dot for grouping,
        // 31.01.2024 fails because 01 is not a group of three.
        return *number;
    }
    if (const QVariant date = readTypedDate(t, format); date.isValid())
        return date;
    // Returns the text untrimmed. The format is still empty, as both readers set it only on
    // success.
    return text;
}

} // namespace quorvel::xl
