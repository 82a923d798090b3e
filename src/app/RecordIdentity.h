#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace quorvel {

// New keys from the counter table Rec_Config_ID; 0 when no number could be handed out, after the
// failure's message. Called inside a transaction of the caller's, a failure raises its message to be
// shown once the caller has rolled back (MessageAfterRollback, app/ReportErrors.h); so does the item
// number's.
qint32 GetNextSpirEquipID();
qint32 GetNextSparePartID();
qint32 GetNextSpirID();
qint32 GetNextSupplID();
qint32 GetNextPrintJobID();

// Item number of a new line of a SPIR: the highest in use plus one (counted on in memory while a
// SpirItemNumbers block below serves the database); 0 on failure.
qint32 GetNextSpirItemNo(qint32 spirId, const QString& projectCode = QString());

// Inserts the counter row, each counter at the highest id in use (1 for an empty table).
void InitRecConfigID();

namespace db {
class Database;
}

// While a block lives, GetNextSpirItemNo counts a SPIR's item numbers on in memory for the current
// database: the highest number in use is read at the first number asked for the SPIR, and each number
// it gives is one more than the last; the SPIR's spare-item count goes up by the numbers given when
// write() is called, which the work calls before it commits the lines. For work that
// adds many lines to a SPIR inside one transaction that holds the database for writing from its start
// (a copy), so that no other program adds a line meanwhile and a failure undoes every line the block
// numbered: the highest number is then not read again for each line. A block made while another lives
// leaves the numbers to that one.
class SpirItemNumbers {
public:
    SpirItemNumbers();
    ~SpirItemNumbers();
    SpirItemNumbers(const SpirItemNumbers&) = delete;
    SpirItemNumbers& operator=(const SpirItemNumbers&) = delete;

    // For GetNextSpirItemNo: the block of the database, none when no block serves it; the highest
    // number of the SPIR as the block knows it (none before its first), and a number given.
    static SpirItemNumbers* serving(const db::Database& database);
    std::optional<qint64> highest(qint32 spirId) const;
    void gave(qint32 spirId, qint64 itemNo);
    // Adds the numbers given since to each SPIR's spare-item count (the block that serves the database
    // does, when this one leaves the numbers to it); raises when the database refuses.
    void write();

private:
    db::Database* m_database;
    SpirItemNumbers* m_outer;
    QHash<qint32, qint64> m_highest;
    QHash<qint32, qint64> m_unwritten; // numbers given and not yet counted in SPAREITEMS
};

struct KeyCounter;

// While a block lives, the counters give their keys from memory for the current database: each is read
// when it is first asked and advanced by write() with all the keys it gave since, which an import calls
// before each commit of the keys' rows. What is not written when the block ends is dropped with the
// transaction that held the keys. A block made while another lives leaves the keys to that one, and
// its write() writes that one's.
class CounterBlock {
public:
    CounterBlock();
    ~CounterBlock();
    CounterBlock(const CounterBlock&) = delete;
    CounterBlock& operator=(const CounterBlock&) = delete;

    // Stores the counters as far as they gave keys; raises when the database refuses.
    void write();

    // Where the counters stand, and a return to it: the keys given since are given again, as when
    // the transaction that took them from the table is rolled back.
    using Mark = std::array<QVariant, 5>;
    Mark mark() const;
    void rewind(const Mark& mark);

    // For the counters' own use: whether the block gives the keys of the database, and the next key.
    bool serves(const db::Database& database) const;
    qint32 next(const KeyCounter& counter);

private:
    struct State {
        bool read = false;
        QVariant stored;
        qint64 advanced = 0;
    };
    db::Database* m_database;
    CounterBlock* m_outer;
    std::array<State, 5> m_states;
};

} // namespace quorvel
