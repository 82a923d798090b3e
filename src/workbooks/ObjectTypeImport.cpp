/*
 * Imports object types in two passes that walk the same rows. The scan turns doubtful rows into
 * questions, and the apply pass reads the list again and finds each answer by row number and code.
 * Both passes test in the same order: empty code, repeated code, then comparison with the stored
 * entry. A change to the tests or their order in one pass has to be made in the other, or answers
 * no longer fit the rows they were given for.
 */
#include "workbooks/ObjectTypeImport.h"

#include "app/ImportRun.h"
#include "platform/ui/Dialogs.h"

namespace quorvel {

namespace {

// A stored description that the row would change, after the user agreed.
bool changesStored(const ObjectTypeRow& row, const StoredObjectType& stored)
{
    // An empty stored text is no change, because the apply pass fills it in without asking. The
    // comparison is exact, so a difference in letter case counts, and so does an empty new
    // description: stored "Valve" against "" is a change, and a Yes then clears the text.
    return !stored.description.isEmpty() && stored.description != row.description;
}

void applyRows(ImportRun& run, ApplyCounters& counters, const std::vector<QStringList>& cells,
               db::Database& database, const ImportAnswers& answers)
{
    // The hash holds pointers into this vector, so the vector must stay alive and unchanged
    // throughout the loop. It is read once: a code added during the loop is not in it, and a
    // repeat of that code is caught by the earlier rows instead.
    const std::vector<StoredObjectType> list = StoredObjectTypes(database);
    const QHash<QString, const StoredObjectType*> stored = StoredByCode(list);
    EarlierRows earlier;
    for (size_t i = 0; i < cells.size(); ++i) {
        const qint32 r = kFirstListRow + qint32(i);
        const ObjectTypeRow row = ObjectTypeRowOf(cells[i]);
        // The meaning of Yes depends on the branch: for an empty or repeated code it means skip
        // the row quietly, for a differing description it means update it.
        const bool yes = answers.yes(r, row.code);
        if (row.code.isEmpty()) {
            // A row with both cells empty passes without a refusal, since a blank line may stand
            // inside the list.
            if (!row.description.isEmpty() && !yes)
                run.refuse(RowText(r) + QStringLiteral(" in file is not complete (Object Type is empty)"),
                           ui::vbExclamation, {});
            continue;
        }
        // The code is recorded before anything is stored, so the first row with a code claims it
        // even if its own store fails. With "V1" in rows 5 and 7, row 7 is never stored; the
        // answer only decides whether it is refused or skipped.
        if (!earlier.take(row.code, r).empty()) {
            if (!yes)
                run.refuse(QStringLiteral("The supplier code in row ") + QString::number(r) +
                               QStringLiteral(" is identical to antoher Object Type in the and therefore cannot be "
                                              "inserted into the database."),
                           ui::vbExclamation, {});
            continue;
        }
        const StoredObjectType* s = stored.value(row.code);
        if (!s) {
            // A failed store leaves out the log lines and the counters, so they report only what
            // was stored.
            if (!run.store(r, [&] { AddObjectType(database, {row.code, row.description}); }))
                continue;
            run.log().print(QStringLiteral("The Object Type ") + row.code + QStringLiteral(", ") + row.description +
                            QStringLiteral(" has been added to the database."));
            counters.imported();
            for (const auto& [type, model] : EquipmentWithObjectType(database, row.code)) {
                run.log().print(QStringLiteral("The Object Type") + type + QStringLiteral(" is linked to equipment ") +
                                model);
                counters.linked();
            }
            continue;
        }
        // Filling in needs no answer. Stored "" with "Valve" in the row is written at once, "Gate"
        // with "Valve" needs a Yes, and equal texts or two empty ones leave the entry alone.
        const bool fillIn = s->description.isEmpty() && !row.description.isEmpty();
        if (!fillIn && !(changesStored(row, *s) && yes))
            continue;
        if (!run.store(r, [&] { WriteObjectTypeText(database, row.code, row.description); }))
            continue;
        // The entry still holds the text read before the loop, so the log can name the old
        // description after the write.
        run.log().print(fillIn ? QString(QStringLiteral("The Object Type ") + row.code +
                                         QStringLiteral(" has obtained te following text: ") + row.description +
                                         QLatin1Char('.'))
                               : QString(QStringLiteral("The Object Type Text ") + s->description +
                                         QStringLiteral(" of Object Type ") + row.code +
                                         QStringLiteral(" has been changed into ") + row.description +
                                         QLatin1Char('.')));
        counters.updated();
    }
}

} // namespace

ObjectTypeRow ObjectTypeRowOf(const QStringList& cells)
{
    // QStringList::value gives an empty string for a missing index, so a short row reads as empty
    // cells.
    return {cells.value(0), cells.value(1)};
}

std::vector<ImportQuestion> ObjectTypeQuestions(const std::vector<QStringList>& rows,
                                                const std::vector<StoredObjectType>& stored)
{
    // Each row yields at most one question, since every branch that asks is the last one for its
    // row. One answer per row number and code is therefore unambiguous.
    std::vector<ImportQuestion> questions;
    const QHash<QString, const StoredObjectType*> byCode = StoredByCode(stored);
    EarlierRows earlier;
    for (size_t i = 0; i < rows.size(); ++i) {
        const qint32 r = kFirstListRow + qint32(i);
        const ObjectTypeRow row = ObjectTypeRowOf(rows[i]);
        if (row.code.isEmpty()) {
            if (!row.description.isEmpty())
                questions.push_back(
                    {r, row.code,
                     RowText(r) + QStringLiteral(" in the excel file is incomplete; the Object Type is empty. Do you "
                                                 "want to skip this row? Notice that if this row will not be skipped, "
                                                 "an Object Type has to be chosen in excel, otherwise an (non-fatal) "
                                                 "error will occur.")});
            continue;
        }
        // Every repeated code is asked about, also one without a description: the apply pass never
        // imports it.
        if (!earlier.take(row.code, r).empty()) {
            questions.push_back(
                {r, row.code,
                 RowText(r) + QStringLiteral(" in the excel file contains an Object Type that is already present in the "
                                             "excel file. Do you want to skip this row? Notice that if this row will "
                                             "not be skipped, the Object Type has to be changed in excel, otherwise an "
                                             "(non-fatal) error will occur.")});
            continue;
        }
        const StoredObjectType* s = byCode.value(row.code);
        // A code that is not stored raises no question; the apply pass adds it without asking.
        if (s && changesStored(row, *s))
            questions.push_back(
                {r, row.code,
                 QuestionText(RowText(r) +
                              QStringLiteral(" in the excel file contains an Object Type that is also present in the "
                                             "database. Do you want to update the Object Type Text ") +
                              s->description + QStringLiteral(" to ") + ShownName(row.description) +
                              QStringLiteral(" of Object Type ") + row.code + QStringLiteral("? "))});
    }
    return questions;
}

bool StartImportObjectType(const QString& path)
{
    return ScanList({ImportKind::ObjectTypes,
                     "StartImportObjectType",
                     {QStringLiteral("OBJECT TYPE"), QStringLiteral("OBJECT TYPE DESCRIPTION")},
                     2,
                     true,
                     [](const std::vector<QStringList>& rows, db::Database& database) {
                         // The stored types are read here for the questions and again in the apply
                         // pass, which compares with what is stored at that time.
                         return ObjectTypeQuestions(rows, StoredObjectTypes(database));
                     }},
                    path);
}

void ImportObjectTypes(const QString& path, const ImportAnswers& answers)
{
    ApplyList(ImportKind::ObjectTypes, path, 2,
              [&](ImportRun& run, ApplyCounters& counters, const std::vector<QStringList>& rows, db::Database& database) {
                  applyRows(run, counters, rows, database, answers);
              });
}

void mnuDataImportObjectType_Click()
{
    RunImportCommand({QStringLiteral("Set location for import file"), true, ImportFinish::MasterList},
                     StartImportObjectType);
}

} // namespace quorvel
