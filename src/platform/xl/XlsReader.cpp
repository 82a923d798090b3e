/*
 * Fills a workbook from a legacy .xls file through the FreeXL library, which works on one opaque
 * handle. ReadXls first reads the whole file to have its structure checked, then opens it again by
 * name with FreeXL, refuses password protection, and walks the sheets, rows and columns in turn.
 * Each stored cell becomes a QVariant of a matching kind in the worksheet just added. When a step
 * fails it throws, and the destructor of XlsHandle closes the handle.
 */
#include "platform/sys/NumericLocale.h"
#include "platform/xl/Workbook.h"
#include "platform/xl/XlsCheck.h"
#include "platform/xl/XlsxIO.h"

#include <QFile>
#include <freexl.h>

namespace quorvel::xl {

namespace {
// Closes the reader's handle on every path out.
struct XlsHandle {
    const void* handle = nullptr;
    ~XlsHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};
} // namespace

// Legacy .xls files give back their values (texts, numbers, dates); their formats are not read.
void ReadXls(const QString& path, Workbook& book)
{
    const sys::CNumericScope cNumbers;
    // The legacy reader trusts the lengths in the file: they are checked first.
    {
        // The file lives in its own block, so it is closed and the bytes read for the check are
        // released before FreeXL opens the path.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !LegacyWorkbookIsSound(file.readAll()))
            throw CorruptFile(path);
    }
    XlsHandle xls;
    const QByteArray name = QFile::encodeName(path);
    if (freexl_open(name.constData(), &xls.handle) != FREEXL_OK)
        throw CorruptFile(path);
    unsigned int info = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        throw Error(xlErrMethodFailed, QStringLiteral("The workbook %1 is protected by a password.").arg(path));
    unsigned int sheets = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        throw CorruptFile(path);
    for (unsigned short s = 0; s < sheets; ++s) {
        const char* sheetName = nullptr;
        // The dimension and cell calls below read from the active sheet, so sheet s has to be
        // selected first.
        if (freexl_get_worksheet_name(xls.handle, s, &sheetName) != FREEXL_OK ||
            freexl_select_active_worksheet(xls.handle, s) != FREEXL_OK)
            throw CorruptFile(path);
        Worksheet& sheet = book.addWorksheet(QString::fromUtf8(sheetName));
        unsigned int rows = 0;
        unsigned short cols = 0;
        // A legacy sheet has at most 65536 rows of 256 columns.
        if (freexl_worksheet_dimensions(xls.handle, &rows, &cols) != FREEXL_OK || rows > 65536 || cols > 256)
            throw CorruptFile(path);
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(xls.handle, r, c, &cell) != FREEXL_OK)
                    throw CorruptFile(path);
                QVariant v;
                switch (cell.type) {
                // Whole numbers become doubles, so both numeric kinds reach the sheet as one type.
                case FREEXL_CELL_INT: v = double(cell.value.int_value); break;
                case FREEXL_CELL_DOUBLE: v = cell.value.double_value; break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: v = QString::fromUtf8(cell.value.text_value); break;
                case FREEXL_CELL_DATE:
                    v = QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
                    break;
                case FREEXL_CELL_DATETIME: {
                    const QDateTime dt = QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                                               QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    // A time of 00:00:00 counts as no time and gives a plain date; 06:30:00 keeps
                    // date and time together.
                    v = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
                    break;
                }
                case FREEXL_CELL_TIME: {
                    const QTime t = QTime::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
                    // A time of day is stored as a fraction of a day: 06:00:00 is 21600000 ms,
                    // which gives 0.25.
                    v = t.msecsSinceStartOfDay() / 86400000.0;
                    break;
                }
                default: break;
                }
                // An empty cell leaves v invalid and is not stored. FreeXL counts rows and columns
                // from 0, the worksheet from 1.
                if (v.isValid())
                    sheet.setCellValue(int(r) + 1, int(c) + 1, v);
            }
    }
}

} // namespace quorvel::xl
