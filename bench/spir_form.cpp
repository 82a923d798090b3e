// The printed SPIR form of a SPIR with 2,000 part lines (143 form pages) against bare libxlsxwriter
// writing the same form with as many formats: the cells, their values and format numbers, the merged
// areas, column widths, row heights, page set-up and page breaks are read once from a form the
// program made (through the workbook layer); the bare side reads the form's template with the bare
// reader, then writes all of that into one workbook saved to a file, protected with the same
// password.
// Run as it stands, the two are measured alternately (random interleaving, 9 repetitions); compare
// the medians.
#include "BenchSupport.h"
#include "Installation.h"
#include "PlainTable.h"
#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/SupDrawTemplate.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/sys/ShellOpen.h"
#include "platform/sys/WorkFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/xl/Workbook.h"
#include "reports/PrintSpirForm.h"
#include "reports/Reports.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <xlsxwriter.h>

using namespace quorvel;

namespace {

constexpr qint32 kSpir = 1;
constexpr int kEquipment = 7;
constexpr int kLines = 2000;

// The desktop never sees the previews: the form is saved and its file kept for the bare side.
class KeptFiles final : public sys::DocumentOpener {
public:
    bool openUrl(const QUrl& url) override
    {
        last = url.toLocalFile();
        return true;
    }
    QString last;
};

// A cell of the form as the bare side writes it: value (number, text or none) and format number.
struct FormCell {
    int row = 0;
    int col = 0;
    int style = 0;
    bool isText = false;
    bool isBlank = false;
    double number = 0;
    std::string text;
};

class Fixture {
public:
    // A SPIR of `lines` part lines; `withBareCells` also reads the form back for the bare side.
    explicit Fixture(int lines = kLines, bool withBareCells = true)
    {
        // A fresh installation: the database, its workgroup file and the form template.
        const QString path = bench::MakeInstallation(m_dir.path());
        if (!OpenDB(path, true))
            throw std::runtime_error("the benchmark's database did not open");
        cdata().strDbName = path;
        db::Database& database = *cdata().dbCurrent;
        {
            db::TransactionGuard transaction(*cdata().wspCurrent);
            const auto run = [&](const QString& sql) { database.execute(sql); };
            const QString numbers =
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
            run(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('P1', 'Refinery')"));
            run(QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name) VALUES (1, 'Pump Works')"));
            run(QStringLiteral("INSERT INTO Currencie (ISOCODE, EXCHANGERATE) VALUES ('XXA', 1)"));
            run(QStringLiteral(
                    "INSERT INTO SPIR (SPIRID, ProjectCode, EquipmSuppl, SupplRef) VALUES (%1, 'P1', 1, 'SR/1')")
                    .arg(kSpir));
            run(QString(numbers + QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, "
                                                 "EquipType, EquipOrderRef, NumberUnits) SELECT i, %2, i, 'CP-' || i, "
                                                 "'Centrifugal pump ' || i, 'ORD-' || i, i FROM n"))
                    .arg(kEquipment)
                    .arg(kSpir));
            run(QString(numbers + QStringLiteral("INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, "
                                                 "TAGNumber) SELECT i, i, 'TAG-' || i FROM n"))
                    .arg(kEquipment));
            run(QString(numbers + QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, "
                                                 "ManufactOrderNo, Measure) SELECT i, 'Impeller seal ring ' || i, "
                                                 "'Flowtec', 'FT-' || i, 'EA' FROM n"))
                    .arg(lines));
            run(QStringLiteral(
                    "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
                    "SupplPrice, Currency, SupplDelivTime, LeadTimeType) SELECT SparePartID, SparePartID, %1, "
                    "1, 'PW-' || SparePartID, 12.5 + SparePartID, 'XXA', 6, 'Weeks' FROM SparePart")
                    .arg(kSpir));
            run(QStringLiteral(
                    "INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo, TotalUnits, SupplCom, "
                    "SupplInit, SupplNorm) SELECT %1, SparePartID, SparePartID, SparePartID, 2, '1', '2', '3' "
                    "FROM SparePart")
                    .arg(kSpir));
            run(QStringLiteral("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo) "
                               "SELECT 1 + (SparePartID - 1) * %1 / %2, SparePartID, 1, 'DRW-' || SparePartID, '1' "
                               "FROM SparePart")
                    .arg(kEquipment)
                    .arg(lines));
            transaction.commit();
        }
        sys::setTempFolder(m_dir.path());
        sys::setDocumentOpener(&opener);

        header = QStringList(spirform::Count);
        header[spirform::Project] = QStringLiteral("Refinery");
        header[spirform::SupplierReference] = QStringLiteral("SR/1");
        header[spirform::Currency] = QStringLiteral("XXA");
        header[spirform::Supplier] = QStringLiteral("Pump Works");
        header[spirform::Revision] = QStringLiteral("1.00");
        job = BuildSpirFormReportData(kSpir, QStringLiteral("XXA"), 0, false);

        if (!withBareCells)
            return;
        // The bare side's work: the cells of one form, and as many formats as it uses.
        if (PrintSpirForm(header, kSpir, job).isEmpty())
            throw std::runtime_error("no SPIR form was made");
        const auto book = xl::Workbook::Open(opener.last);
        const xl::Worksheet& sheet = book->worksheet(1);
        const int lastRow = sheet.lastRow();
        const int lastColumn = sheet.lastColumn();
        for (int r = 1; r <= lastRow; ++r)
            for (int c = 1; c <= lastColumn; ++c) {
                const xl::Cell* cell = sheet.cell(r, c);
                if (!cell)
                    continue;
                FormCell out;
                out.row = r - 1;
                out.col = c - 1;
                out.style = cell->style;
                const QVariant& v = cell->value;
                if (!v.isValid() || v.isNull())
                    out.isBlank = true;
                else if (v.typeId() == QMetaType::QString) {
                    out.isText = true;
                    out.text = v.toString().toStdString();
                } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                    out.number = double(QDate(1899, 12, 30).daysTo(v.toDate()));
                else
                    out.number = v.toDouble();
                formatIndex.emplace(out.style, formatIndex.size());
                cells.push_back(std::move(out));
            }
        merges = sheet.mergedAreas();
        for (int c : sheet.formattedColumns())
            columnWidths.emplace_back(c - 1, sheet.columnWidth(c));
        for (int r : sheet.formattedRows())
            rowHeights.emplace_back(r - 1, sheet.rowHeight(r));
        page = sheet.pageSetup();
        for (int b : sheet.manualHPageBreaks())
            hBreaks.push_back(lxw_row_t(b - 1));
        hBreaks.push_back(0);
        for (int b : sheet.manualVPageBreaks())
            vBreaks.push_back(lxw_col_t(b - 1));
        vBreaks.push_back(0);
        xl::ParseAddress(QString(page.printArea).remove(QLatin1Char('$')), printArea);
    }

    ~Fixture() { sys::setDocumentOpener(nullptr); }

    QString file(const QString& name) const { return m_dir.filePath(name); }

    KeptFiles opener;
    QStringList header;
    qint32 job = 0;
    std::vector<FormCell> cells;
    std::map<int, size_t> formatIndex; // the form's format number -> the bare side's
    // The form's layout: merged areas, column widths, row heights, page set-up and breaks.
    std::vector<xl::Area> merges;
    std::vector<std::pair<int, double>> columnWidths, rowHeights;
    xl::PageSetup page;
    xl::Area printArea;
    std::vector<lxw_row_t> hBreaks;
    std::vector<lxw_col_t> vBreaks;

private:
    QTemporaryDir m_dir;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void SpirFormOf2000Lines(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintSpirForm(f.header, kSpir, f.job));
    state.counters["cells"] = double(f.cells.size());
    state.counters["formats"] = double(f.formatIndex.size());
}
BENCHMARK(SpirFormOf2000Lines)->Unit(benchmark::kMillisecond);

void BareLibxlsxwriterOf2000Lines(benchmark::State& state)
{
    Fixture& f = fixture();
    const QByteArray path = QFile::encodeName(f.file(QStringLiteral("bare.xlsx")));
    const std::string templatePath = QFile::encodeName(f.file(QString::fromLatin1(kFormTemplateName))).toStdString();
    const QByteArray password = SpirFormPassword().toUtf8();
    for (auto _ : state) {
        // The template is read as the form starts from it.
        bench::PlainTable formTemplate;
        formTemplate.read(templatePath);
        benchmark::DoNotOptimize(formTemplate.rows.size());
        lxw_workbook* wb = workbook_new(path.constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        // Formats told apart by border, font size and boldness, so each keeps its own number.
        std::vector<lxw_format*> formats;
        formats.reserve(f.formatIndex.size());
        for (size_t i = 0; i < f.formatIndex.size(); ++i) {
            lxw_format* format = workbook_add_format(wb);
            format_set_border(format, uint8_t(i % 13));
            format_set_font_size(format, 6 + double(i / 13 % 10));
            if (i / 130 % 2)
                format_set_bold(format);
            format_set_num_format(format, "@");
            formats.push_back(format);
        }
        for (const auto& [col, width] : f.columnWidths)
            worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), width, nullptr);
        for (const auto& [row, height] : f.rowHeights)
            worksheet_set_row(ws, lxw_row_t(row), height, nullptr);
        // Merged areas first: merging writes their cells, which the form's cells then overwrite.
        for (const xl::Area& m : f.merges)
            if (m.rows() > 1 || m.cols() > 1)
                worksheet_merge_range(ws, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1), lxw_row_t(m.row2 - 1),
                                      lxw_col_t(m.col2 - 1), "", formats[0]);
        for (const FormCell& cell : f.cells) {
            lxw_format* format = formats[f.formatIndex.at(cell.style)];
            const lxw_row_t row = lxw_row_t(cell.row);
            const lxw_col_t col = lxw_col_t(cell.col);
            if (cell.isText)
                worksheet_write_string(ws, row, col, cell.text.c_str(), format);
            else if (cell.isBlank)
                worksheet_write_blank(ws, row, col, format);
            else
                worksheet_write_number(ws, row, col, cell.number, format);
        }
        const xl::PageSetup& ps = f.page;
        if (ps.orientation == xl::xlLandscape)
            worksheet_set_landscape(ws);
        worksheet_set_paper(ws, uint8_t(ps.paperSize));
        worksheet_set_margins(ws, ps.leftMargin / 72, ps.rightMargin / 72, ps.topMargin / 72, ps.bottomMargin / 72);
        if (ps.zoom == 0)
            worksheet_fit_to_pages(ws, uint16_t(ps.fitToPagesWide), uint16_t(ps.fitToPagesTall));
        else
            worksheet_set_print_scale(ws, uint16_t(ps.zoom));
        worksheet_print_area(ws, lxw_row_t(f.printArea.row1 - 1), lxw_col_t(f.printArea.col1 - 1),
                             lxw_row_t(f.printArea.row2 - 1), lxw_col_t(f.printArea.col2 - 1));
        worksheet_center_horizontally(ws);
        worksheet_center_vertically(ws);
        worksheet_set_h_pagebreaks(ws, f.hBreaks.data());
        worksheet_set_v_pagebreaks(ws, f.vBreaks.data());
        worksheet_protect(ws, password.constData(), nullptr);
        workbook_close(wb);
    }
}
BENCHMARK(BareLibxlsxwriterOf2000Lines)->Unit(benchmark::kMillisecond);

// The peak memory of one form of `lines` lines, made after the database is filled.
int PeakRss(int lines)
{
    Fixture f(lines, false);
    const long before = bench::PeakKilobytes();
    const bool made = !PrintSpirForm(f.header, kSpir, f.job).isEmpty();
    std::printf("lines %d: peak RSS before the form %ld KiB, after it %ld KiB (%s)\n", lines, before,
                bench::PeakKilobytes(), made ? "made" : "NOT made");
    return made ? 0 : 1;
}

} // namespace

// `spir_form --peak-rss=LINES` prints the peak memory of one form of LINES lines (20000 for the goal).
int main(int argc, char** argv)
{
    return bench::RunWithWidgets(argc, argv, [](QApplication& app) -> std::optional<int> {
        const QStringList arguments = app.arguments();
        if (arguments.size() == 2 && arguments[1].startsWith(QStringLiteral("--peak-rss=")))
            return PeakRss(arguments[1].section(QLatin1Char('='), 1).toInt());
        return std::nullopt;
    });
}
