#pragma once

#include "app/ImportLog.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace quorvel::xl {
class Worksheet;
}

namespace quorvel::db {
class Database;
}

namespace quorvel {

class ImportRun;

// What the two-pass list imports (manufacturer list, object types) share: the list's reading, the
// questions of the scan, the answers the apply pass reads, and the two passes' frames.

// A question of the scan about one workbook row. The key is the row's code as the scan read it: an
// answer holds only while the row still has that code.
struct ImportQuestion {
    qint32 row = 0;
    QString key;
    QString text; // begins with "Row " and the row number
};

// The answers of the question window: Yes for a row when one of its questions (same row, same key) is
// ticked Yes. A row without a question counts as No.
class ImportAnswers {
public:
    void add(qint32 row, const QString& key, bool yes);
    bool yes(qint32 row, const QString& key) const;

private:
    struct Answer {
        qint32 row;
        QString key;
        bool yes;
    };
    std::vector<Answer> m_answers;
};

// The first row of a list's data.
constexpr qint32 kFirstListRow = 5;

// True when the header cells of row 2, from column A on, read as the texts once upper-cased.
bool ListHeaderIs(const xl::Worksheet& sheet, const QStringList& headers);

// The rows of a list, from row 5 to the row after the first row whose A cell is empty while the next
// one's is empty too (both included): the first `columns` cells of each, cleaned. Element i is row
// 5 + i. `shown` is told each row number as it is read.
std::vector<QStringList> ReadListRows(const xl::Worksheet& sheet, int columns,
                                      const std::function<void(qint32)>& shown = {});

// The rows before each row of a list that have its code (exactly, letter case counted).
class EarlierRows {
public:
    // The earlier rows with the code; the row joins them.
    std::vector<qint32> take(const QString& code, qint32 row);

private:
    QHash<QString, std::vector<qint32>> m_rows;
};

// Stored entries by their code (exactly); the first of a code counts.
template <class Stored>
QHash<QString, const Stored*> StoredByCode(const std::vector<Stored>& stored)
{
    QHash<QString, const Stored*> byCode;
    for (const Stored& s : stored)
        if (!byCode.contains(s.code))
            byCode.insert(s.code, &s);
    return byCode;
}

// "Row " and the row number.
QString RowText(qint32 row);
// A text with every double blank removed, cleaned and trimmed (how a question about stored values reads).
QString QuestionText(const QString& text);
// A name as a question shows it: "[empty]" for an empty one.
QString ShownName(const QString& name);

// The two passes of one list import.
struct ListImport {
    ImportKind kind;
    const char* procedure; // the scan's name in its error message
    QStringList headers;
    int columns;
    bool objectTypes; // which apply pass the question window runs
    // The questions about the rows read, against what the database holds.
    std::function<std::vector<ImportQuestion>(const std::vector<QStringList>& rows, db::Database& database)> questions;
};

// The scan: checks the header ("Row 5 in import file is corrupt (wrong header)"), reads the list and
// the database, asks its questions and hands them to the question window, which is shown when there
// are some; without any the apply pass runs at once. "Excel form was empty" when the header was
// wrong or no row read holds a value. False after a wrong header alone.
bool ScanList(const ListImport& import, const QString& path);

// The counters of an apply pass beside the frame's imported and refused ones.
class ApplyCounters {
public:
    explicit ApplyCounters(ImportRun& run) : m_run(run) {}
    void imported();
    void updated();
    void linked();

private:
    ImportRun& m_run;
    qint32 m_updated = 0;
    qint32 m_linked = 0;
};

// The apply pass: reads the list again, opens the log and hands each row read to `apply` in order,
// each with its row number; then writes the closing line and refreshes the master lists. An error
// ends the pass with "Error " + number + " : " + description. False when an error ended it.
bool ApplyList(ImportKind kind, const QString& path, int columns,
               const std::function<void(ImportRun& run, ApplyCounters& counters, const std::vector<QStringList>& rows,
                                        db::Database& database)>& apply);

} // namespace quorvel
