/*
 * Imports a manufacturer list in two passes over the same workbook. The scan compares the rows
 * with each other and with the stored manufacturers and turns what it finds into questions; the
 * apply pass reads the rows again, repeats the same tests in the same order and looks up the
 * answers by row number and code. Both passes share ManufacturerListRowOf, changeOf and
 * EarlierRows, so a rule changed in one pass has to be changed in the other. ScanList and
 * ApplyList supply the run, the progress window and the reading of the workbook.
 */
#include "workbooks/ManufacturerListImport.h"

#include "app/ImportRun.h"
#include "platform/ui/Dialogs.h"

#include <QHash>

namespace quorvel {

namespace {

// How a row with a code that no earlier row has stands against its stored row.
enum class Change { None, FillIn, Both, Abbreviated, Full, Add };

// Compares the names exactly, letter case included. A stored row without any name is set apart,
// since filling it in overwrites nothing and needs no question: stored "" and "" against "ABC" and
// "" gives FillIn. Stored abbreviation "ABC" with an empty full name, against "ABC" and "Abc Ltd",
// gives Full and is asked about. An empty name in the list counts as a difference too, so agreeing
// to it blanks the stored name.
Change changeOf(const ManufacturerListRow& row, const StoredManufacturer* stored)
{
    if (!stored)
        return Change::Add;
    if (stored->abbreviatedName.isEmpty() && stored->fullName.isEmpty())
        return row.abbreviatedName.isEmpty() && row.fullName.isEmpty() ? Change::None : Change::FillIn;
    const bool abbreviated = row.abbreviatedName != stored->abbreviatedName;
    const bool full = row.fullName != stored->fullName;
    if (abbreviated && full)
        return Change::Both;
    if (abbreviated)
        return Change::Abbreviated;
    return full ? Change::Full : Change::None;
}

// Expects Both, Abbreviated or Full; another value would be worded as Both. When one name changes,
// the other stored name is added at the end to help the user recognise the supplier.
QString changeQuestion(qint32 r, Change change, const ManufacturerListRow& row, const StoredManufacturer& stored)
{
    QString text = RowText(r) + QStringLiteral(" in the excel file contains a supplier code that is also present in "
                                               "the database. Do you want to update the ");
    const QString abbreviated = QStringLiteral("abbreviated supplier name ") + ShownName(stored.abbreviatedName) +
                                QStringLiteral(" to ") + ShownName(row.abbreviatedName);
    const QString full = QStringLiteral("full supplier name ") + ShownName(stored.fullName) + QStringLiteral(" to ") +
                         ShownName(row.fullName);
    const QString of = QStringLiteral(" of supplier ") + row.code;
    if (change == Change::Abbreviated)
        text += abbreviated + of + QStringLiteral(", ") + ShownName(stored.fullName);
    else if (change == Change::Full)
        text += full + of + QStringLiteral(", ") + ShownName(stored.abbreviatedName);
    else
        text += abbreviated + QStringLiteral(" and the ") + full + of;
    return QuestionText(text + QStringLiteral("? "));
}

void applyRows(ImportRun& run, ApplyCounters& counters, const std::vector<QStringList>& cells,
               db::Database& database, const ImportAnswers& answers)
{
    // Read once, before the first write. That is enough because a repeated code is turned away
    // below, so no row has to see what an earlier row stored. The hash points into this vector,
    // which therefore must neither change nor go away while the loop runs.
    const std::vector<StoredManufacturer> list = StoredManufacturerList(database);
    const QHash<QString, const StoredManufacturer*> stored = StoredByCode(list);
    EarlierRows earlier;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Has to be the same number the scan gave the row, because the answers are looked up by
        // it.
        const qint32 r = kFirstListRow + qint32(i);
        const ManufacturerListRow row = ManufacturerListRowOf(cells[i]);
        // What a yes means depends on the question: skip the row for a missing or repeated code,
        // update it for differing names. A row without an answer counts as no, so the first two
        // cases are refused and the last leaves the stored names alone.
        const bool yes = answers.yes(r, row.code);
        if (row.code.isEmpty()) {
            if ((!row.fullName.isEmpty() || !row.abbreviatedName.isEmpty()) && !yes)
                run.refuse(RowText(r) + QStringLiteral(" in file is not complete (Supplier Code is empty)"),
                           ui::vbExclamation, {});
            continue;
        }
        // The row is recorded even if it is then turned away. With the same code in rows 5, 6 and
        // 9, row 6 is refused once and row 9 twice, against 5 and against 6.
        const std::vector<qint32> before = earlier.take(row.code, r);
        if (!before.empty()) {
            if (!yes)
                for (qint32 j : before)
                    run.refuse(QStringLiteral("The supplier code in row ") + QString::number(r) +
                                   QStringLiteral(" is identical to the one in row ") + QString::number(j) +
                                   QStringLiteral(" and cannot be inserted into the database."),
                               ui::vbExclamation, {});
            continue;
        }
        const StoredManufacturer* s = stored.value(row.code);
        const Change change = changeOf(row, s);
        const QString of = QStringLiteral(" of supplier ") + row.code;
        const QString into = QStringLiteral(" has been changed into ");
        switch (change) {
        case Change::None:
            break;
        case Change::FillIn:
            // The answer is not consulted here, because the scan asks nothing about a fill-in.
            if (run.store(r, [&] { WriteManufacturerNames(database, row.code, row.abbreviatedName, row.fullName); })) {
                run.log().print(QStringLiteral("The supplier ") + row.code +
                                QStringLiteral(" has obtained te following supplier names: ") + row.abbreviatedName +
                                QStringLiteral(", ") + row.fullName + QLatin1Char('.'));
                counters.updated();
            }
            break;
        case Change::Both:
        case Change::Abbreviated:
        case Change::Full: {
            if (!yes)
                break;
            // An absent value keeps WriteManufacturerNames from touching the name that did not
            // differ.
            const std::optional<QString> abbreviated =
                change == Change::Full ? std::nullopt : std::optional<QString>(row.abbreviatedName);
            const std::optional<QString> full =
                change == Change::Abbreviated ? std::nullopt : std::optional<QString>(row.fullName);
            if (!run.store(r, [&] { WriteManufacturerNames(database, row.code, abbreviated, full); }))
                break;
            // s is not null in these cases, as changeOf answers Add when there is no stored row.
            // It still holds the names from before the write, which the log lines need as the old
            // values.
            if (change == Change::Both)
                run.log().print(QStringLiteral("The abbrivated supplier name ") + s->abbreviatedName +
                                QStringLiteral(" and the full supplier name ") + s->fullName + of +
                                QStringLiteral(" have been changed into ") + row.abbreviatedName +
                                QStringLiteral(" and ") + row.fullName + QLatin1Char('.'));
            else if (change == Change::Abbreviated)
                run.log().print(QStringLiteral("The abbrivated supplier name ") + s->abbreviatedName + of + into +
                                row.abbreviatedName + QLatin1Char('.'));
            else
                run.log().print(QStringLiteral("The full supplier name ") + s->fullName + of + into + row.fullName +
                                QLatin1Char('.'));
            counters.updated();
            break;
        }
        case Change::Add:
            // As with the other writes, logging and counting wait until store has returned true.
            if (!run.store(r, [&] { AddManufacturer(database, {row.code, row.abbreviatedName, row.fullName}); }))
                break;
            run.log().print(QStringLiteral("The supplier ") + row.code + QStringLiteral(", ") + row.abbreviatedName +
                            QStringLiteral(", ") + row.fullName + QStringLiteral(" has been added to the database."));
            counters.imported();
            const QString linked = QStringLiteral("The abbreviated supplier name ");
            // Asked only after the insert: both queries join Abbrevsuppl and would find nothing
            // while the new code is not yet in it.
            const auto companies = CompaniesWithSupplierCode(database, row.code);
            const auto manufacturers = OriginalManufacturersWithSupplierCode(database, row.code);
            for (const auto& [name, company] : companies) {
                run.log().print(linked + name + of + QStringLiteral(" is linked to the (manufacturer) company ") + company);
                counters.linked();
            }
            for (const auto& [name, company] : manufacturers) {
                run.log().print(linked + name + of + QStringLiteral(" is linked to the (sub-supplier) company ") +
                                company);
                counters.linked();
            }
            break;
        }
    }
}

} // namespace

// QStringList::value gives an empty string for a missing cell, so a short row is accepted. The
// sheet has the full name before the abbreviated one, while StoredManufacturer has them the other
// way round; mind this when copying between the two.
ManufacturerListRow ManufacturerListRowOf(const QStringList& cells)
{
    return {cells.value(0), cells.value(1), cells.value(2)};
}

std::vector<ImportQuestion> ManufacturerListQuestions(const std::vector<QStringList>& rows,
                                                      const std::vector<StoredManufacturer>& stored)
{
    std::vector<ImportQuestion> questions;
    const QHash<QString, const StoredManufacturer*> byCode = StoredByCode(stored);
    EarlierRows earlier;
    for (size_t i = 0; i < rows.size(); ++i) {
        const qint32 r = kFirstListRow + qint32(i);
        const ManufacturerListRow row = ManufacturerListRowOf(rows[i]);
        // Rows without a code never reach the record of earlier rows, so two of them are not taken
        // for duplicates of each other. A row that is empty throughout is passed over silently.
        if (row.code.isEmpty()) {
            if (!row.fullName.isEmpty() || !row.abbreviatedName.isEmpty())
                questions.push_back(
                    {r, row.code,
                     RowText(r) + QStringLiteral(" in the excel file is incomplete; the supplier code is empty. Do you "
                                                 "want to skip this row? Notice that if this row will not be skipped, a "
                                                 "supplier code has to be chosen in excel, otherwise an (non-fatal) "
                                                 "error will occur.")});
            continue;
        }
        const std::vector<qint32> before = earlier.take(row.code, r);
        for (qint32 j : before)
            questions.push_back(
                {r, row.code,
                 RowText(r) + QStringLiteral(" in the excel file contains a supplier code that is also present in row ") +
                     QString::number(j) +
                     QStringLiteral(". Do you want to skip this row? Notice that if this row will not be skipped, the "
                                    "supplier code has to be changed in excel, otherwise an (non-fatal) error will "
                                    "occur.")});
        // Only the first row with a code is compared with the database; a repeat gets no update
        // question.
        if (!before.empty())
            continue;
        const StoredManufacturer* s = byCode.value(row.code);
        const Change change = changeOf(row, s);
        // FillIn and Add are left out because the apply pass carries them out without asking. The
        // three cases tested here imply a stored row, so s can be dereferenced.
        if (change == Change::Both || change == Change::Abbreviated || change == Change::Full)
            questions.push_back({r, row.code, changeQuestion(r, change, row, *s)});
    }
    return questions;
}

bool StartImportAdvisorAbbrev(const QString& path)
{
    // The headings are in capitals because ListHeaderIs converts only the cell to upper case
    // before comparing.
    return ScanList({ImportKind::AbbreviatedNames,
                     "StartImportAdvisorAbbrev",
                     {QStringLiteral("MFR CODE"), QStringLiteral("MANUFACTURER NAME"), QStringLiteral("ABBREV. MFR NAME")},
                     3,
                     false,
                     [](const std::vector<QStringList>& rows, db::Database& database) {
                         return ManufacturerListQuestions(rows, StoredManufacturerList(database));
                     }},
                    path);
}

void ImportAbbrevSupplNames(const QString& path, const ImportAnswers& answers)
{
    // Reads as many columns as the scan. ApplyList does not test the headings; that is left to the
    // scan.
    ApplyList(ImportKind::AbbreviatedNames, path, 3,
              [&](ImportRun& run, ApplyCounters& counters, const std::vector<QStringList>& rows, db::Database& database) {
                  applyRows(run, counters, rows, database, answers);
              });
}

void mnuDataImportAbbrevSupplName_Click()
{
    RunImportCommand({QStringLiteral("Set location for import file"), true, ImportFinish::MasterList},
                     StartImportAdvisorAbbrev);
}

} // namespace quorvel
