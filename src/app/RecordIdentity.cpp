/*
 * Hands out record ids from the counter table and item numbers within a SPIR. Without a block, a
 * request updates the database at once in a transaction of its own. While a CounterBlock or
 * SpirItemNumbers lives for the current database, numbers come from memory and the database
 * catches up when write() is called. The outermost block registers itself in a file-level pointer
 * and holds the state; nested ones forward to it. The destructors do not write, so write() must
 * run before the outermost block goes, or its advances are lost.
 */
#include "app/RecordIdentity.h"

#include "app/AppLog.h"
#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/ui/Dialogs.h"

namespace quorvel {

// A counter of the counter table.
struct KeyCounter {
    // Also the slot in CounterBlock's m_states, so it must be unique and below that array's size.
    int index; // among the counters of a CounterBlock
    const char* select;
    const char* update;
    // Advances the counter by the number bound.
    const char* advance;
    // Whether a missing counter row is rebuilt from the ids in use; otherwise the read fails with
    // error 3021.
    bool rebuild;
    // Added to the key but not to the stored counter: with offset 1, a stored 10 gives key 12
    // while the counter moves to 11.
    int offset;
    // The failure is shown as its number and description instead of the general message.
    bool showsError = false;
};

namespace {

const KeyCounter kSpirEquip{0, "SELECT [SPIREQUIPID] FROM [REC_CONFIG_ID]",
                         "Update [Rec_Config_ID] Set [SpirEquipID] = [SpirEquipID] + 1",
                         "Update [Rec_Config_ID] Set [SpirEquipID] = [SpirEquipID] + ?", true, 0};
const KeyCounter kSparePart{1, "SELECT [SparePartID] FROM REC_CONFIG_ID",
                         "Update [Rec_Config_ID] Set [SparePartID] = [SparePartID] + 1",
                         "Update [Rec_Config_ID] Set [SparePartID] = [SparePartID] + ?", true, 0};
const KeyCounter kSpir{2, "SELECT Rec_Config_ID.SPIRID FROM Rec_Config_ID",
                    "Update [Rec_Config_ID] Set [SpirID] = [SpirID] + 1",
                    "Update [Rec_Config_ID] Set [SpirID] = [SpirID] + ?", true, 1};
const KeyCounter kSuppl{3, "SELECT [SUPPLID] FROM [REC_CONFIG_ID]", "Update [Rec_Config_ID] Set [SUPPLID] = [SUPPLID] + 1",
                     "Update [Rec_Config_ID] Set [SUPPLID] = [SUPPLID] + ?", true, 0};
const KeyCounter kPrint{4,    "SELECT [PRINTID] FROM [REC_CONFIG_ID]",
                     "Update [Rec_Config_ID] Set [PrintID] = [PrintID] + 1",
                     "Update [Rec_Config_ID] Set [PrintID] = [PrintID] + ?",
                     true, 0, true};
// CounterBlock::write() walks this list, so a counter left out of it would never have its block
// advances stored. The order is free, as each entry carries its own index.
const KeyCounter* const kCounters[] = {&kSpirEquip, &kSparePart, &kSpir, &kSuppl, &kPrint};

// The outermost living blocks, not owned here; null while there is none. Constructors set them and
// the same object's destructor clears them.
CounterBlock* activeBlock = nullptr;
SpirItemNumbers* activeItemNumbers = nullptr;

// The stored counter as the first row of the counter table holds it (Null: a Null counter), the row
// rebuilt first when the table has none.
QVariant storedCounter(db::Database& database, const KeyCounter& counter)
{
    const QString select = QString::fromLatin1(counter.select);
    db::Recordset rs = database.openRecordset(select);
    if (rs.eof()) {
        if (counter.rebuild)
            InitRecConfigID();
        // The first recordset was opened before the rebuild, so the new row needs a fresh query.
        // If there is still no row, the caller gets an error instead of a made-up key.
        rs = database.openRecordset(select);
        if (rs.eof())
            throw db::Error(3021, QStringLiteral("No current record."));
    }
    return rs.field(0);
}

// The key a counter stored at `stored` gives: one more, plus the counter's offset; a Null counter
// stays Null, so it gives the same key each time.
qint32 keyAfter(const QVariant& stored, const KeyCounter& counter)
{
    // Computed in 64 bits so that the range check sees the true value before it is narrowed. A
    // stored 41 with offset 0 gives 42; a stored 2147483647 gives a key one too high and raises
    // error 6. A Null counter gives just the offset, which passes only when it is above 0.
    const qint64 value = (stored.isNull() ? 0 : stored.toLongLong() + 1) + counter.offset;
    if (value <= 0 || value > std::numeric_limits<qint32>::max())
        throw db::Error(6, QStringLiteral("Overflow"));
    return qint32(value);
}

// Reads the counter, advances it and returns its new value, all in one transaction nested in the
// caller's; while a CounterBlock lives, the block gives the value.
qint32 nextFromCounter(const KeyCounter& counter)
{
    CApplication& app = cdata();
    qint32 next = 0;
    ReportErrorsWith(
        [&](int number, const QString& description) {
            // Inside a caller's transaction the message waits until the caller has rolled it back.
            ShowAfterRollback([showsError = counter.showsError, number, description] {
                if (showsError)
                    ShowShortErrorMessage(number, description, ui::vbInformation);
                else
                    ui::MsgBox(QStringLiteral("An error ocurred while accessing the database, please try again"),
                               ui::vbInformation);
            });
        },
        [&] {
            if (!app.dbCurrent || !app.wspCurrent)
                throw db::Error(91, QStringLiteral("Object variable or With block variable not set"));
            db::Database& database = *app.dbCurrent;
            // The block is used only for the database it was created on. This path opens no
            // transaction and updates no counter; the advance stays in the block until it is
            // written.
            if (activeBlock && activeBlock->serves(database)) {
                next = activeBlock->next(counter);
                return;
            }
            db::TransactionGuard transaction(*app.wspCurrent);
            const QVariant stored = storedCounter(database, counter);
            // Prepared once, and the counter is not read back: an import asks for ids row after row.
            database.execute(QString::fromLatin1(counter.update), QVariantList());
            // The key is checked before the commit, so a key out of range throws while the advance
            // is still uncommitted.
            const qint32 value = keyAfter(stored, counter);
            transaction.commit();
            // Set last, so that a failure at any earlier step, the commit included, leaves the
            // result at 0, which is no valid key.
            next = value;
        });
    return next;
}

// The highest id in use in a column, or 1 when the table has no row.
qint64 highestId(db::Database& database, const QString& table, const QString& column)
{
    // Max over an empty table still returns one row, holding Null, which is why the value is
    // tested as well as the end of the recordset.
    db::Recordset rs = database.openRecordset(QStringLiteral("SELECT Max([%1]) FROM [%2]").arg(column, table));
    const QVariant value = rs.eof() ? QVariant() : rs.field(0);
    return value.isNull() ? 1 : value.toLongLong();
}

} // namespace

// Builds the counter row from the highest ids in use, so that the next keys lie above them: a
// highest SparePartID of 57 is stored as 57 and the next key is 58. It inserts without looking for
// an existing row, so call it only while the table is empty, as storedCounter() does.
void InitRecConfigID()
{
    db::Database& database = *cdata().dbCurrent;
    ReportErrorsAfterRollback(
        [&] {
            const qint64 spir = highestId(database, QStringLiteral("Spir"), QStringLiteral("SPIRID"));
            const qint64 equip = highestId(database, QStringLiteral("SpirEquip"), QStringLiteral("SpirEquipID"));
            const qint64 part = highestId(database, QStringLiteral("SparePart"), QStringLiteral("SparePartID"));
            const qint64 print = highestId(database, QStringLiteral("Temp_Report_1"), QStringLiteral("PrintJobID1"));
            const qint64 suppl = highestId(database, QStringLiteral("SpareSuppl"), QStringLiteral("SpareSupplID"));
            database.execute(QStringLiteral("INSERT INTO Rec_Config_ID ([SpirEquipID],[SparePartID],[SpirId],[PrintID],"
                                            "[SupplId])  VALUES(%1,%2,%3,%4,%5)")
                                 .arg(equip)
                                 .arg(part)
                                 .arg(spir)
                                 .arg(print)
                                 .arg(suppl),
                             true);
        },
        true);
}

qint32 GetNextSpirEquipID()
{
    return nextFromCounter(kSpirEquip);
}
qint32 GetNextSparePartID()
{
    return nextFromCounter(kSparePart);
}
qint32 GetNextSpirID()
{
    return nextFromCounter(kSpir);
}
qint32 GetNextSupplID()
{
    return nextFromCounter(kSuppl);
}
qint32 GetNextPrintJobID()
{
    return nextFromCounter(kPrint);
}

// Gives the SPIR's highest item number plus one, or 1 when it has no items. Without a block the
// number is not reserved: until a row with it is in SpirSpare, another call finds the same maximum
// and returns the same number. After three refused updates a message is shown and the result is 0.
qint32 GetNextSpirItemNo(qint32 spirId, const QString& /*projectCode*/)
{
    CApplication& app = cdata();
    qint32 next = 0;
    ReportErrorsAfterRollback(
        [&] {
            SpirItemNumbers* const block = SpirItemNumbers::serving(*app.dbCurrent);
            for (int attempt = 0; attempt < 3; ++attempt) {
                QVariant highest;
                // The block knows a SPIR only after giving it a first number, so the first request
                // still queries the table. If that finds 7, it gives 8 and the next request gives
                // 9 without a query.
                if (const std::optional<qint64> known = block ? block->highest(spirId) : std::nullopt) {
                    highest = *known;
                } else {
                    db::Recordset rs = app.dbCurrent->openRecordset(
                        QStringLiteral("SELECT Max(SPIRItemNo) AS aantal FROM SpirSpare where spirid = ") +
                        QString::number(spirId));
                    highest = rs.field(QStringLiteral("aantal"));
                }
                // A block counts the number in the SPIR's spare items when it is written.
                // A refused update is tried again.
                if (!block && !IgnoreErrors<db::Error>(lcApp(), [&] {
                        // Each attempt has its own transaction, so a refused one leaves nothing
                        // behind, and the retry reads the maximum again.
                        db::TransactionGuard transaction(*app.wspCurrent);
                        app.dbCurrent->execute(
                            QStringLiteral("UPDATE SPIR SET [SPAREITEMS] = [SPAREITEMS] + 1 WHERE [SPIRID] = ") +
                                QString::number(spirId),
                            true);
                        transaction.commit();
                    }))
                    continue;
                next = highest.isNull() ? 1 : qint32(highest.toLongLong() + 1);
                if (block)
                    block->gave(spirId, next);
                // Leaves the whole lambda, so the message below is reached only when all attempts
                // were refused.
                return;
            }
            MsgBoxAfterRollback(QStringLiteral("An error ocurred while updating the database, please try again"),
                                ui::vbInformation);
        },
        true);
    return next;
}

// A nested object only remembers the outermost one and does not register, so numbers given in an
// inner scope continue those of the outer scope. The outermost object must therefore outlive the
// nested ones.
SpirItemNumbers::SpirItemNumbers() : m_database(cdata().dbCurrent.get()), m_outer(activeItemNumbers)
{
    if (!m_outer)
        activeItemNumbers = this;
}

SpirItemNumbers::~SpirItemNumbers()
{
    if (!m_outer)
        activeItemNumbers = nullptr;
}

SpirItemNumbers* SpirItemNumbers::serving(const db::Database& database)
{
    return activeItemNumbers && activeItemNumbers->m_database == &database ? activeItemNumbers : nullptr;
}

std::optional<qint64> SpirItemNumbers::highest(qint32 spirId) const
{
    const auto known = m_highest.constFind(spirId);
    return known == m_highest.cend() ? std::nullopt : std::optional<qint64>(*known);
}

// Keeps two things apart: the highest number, which later requests build on, and the count not yet
// added to SPAREITEMS. write() clears only the count, so numbering goes on from memory afterwards.
void SpirItemNumbers::gave(qint32 spirId, qint64 itemNo)
{
    m_highest.insert(spirId, itemNo);
    ++m_unwritten[spirId];
}

// On a nested object this writes everything the outermost one has gathered, not just the inner
// scope's share.
void SpirItemNumbers::write()
{
    if (m_outer) {
        m_outer->write();
        return;
    }
    // An entry is erased only after its update succeeded; if one throws, it and those after it
    // remain for a later write().
    for (auto given = m_unwritten.begin(); given != m_unwritten.end(); given = m_unwritten.erase(given))
        m_database->execute(
            QStringLiteral("UPDATE SPIR SET [SPAREITEMS] = [SPAREITEMS] + ? WHERE [SPIRID] = ?"),
            {given.value(), given.key()});
}

// Nests as SpirItemNumbers does: only the outermost block becomes active and holds counter states.
CounterBlock::CounterBlock() : m_database(cdata().dbCurrent.get()), m_outer(activeBlock)
{
    if (!m_outer)
        activeBlock = this;
}

CounterBlock::~CounterBlock()
{
    if (!m_outer)
        activeBlock = nullptr;
}

bool CounterBlock::serves(const db::Database& database) const
{
    return &database == m_database;
}

// Reads the counter from the table on first use and counts in memory from then on. With a stored
// 10 and offset 0, three calls give 11, 12 and 13, leaving stored at 13 and advanced at 3.
qint32 CounterBlock::next(const KeyCounter& counter)
{
    State& state = m_states[size_t(counter.index)];
    if (!state.read) {
        state.stored = storedCounter(*m_database, counter);
        state.read = true;
    }
    // Computed before the state changes, so an overflow throws without counting an advance.
    const qint32 key = keyAfter(state.stored, counter);
    // A Null counter is not advanced, matching the direct path, where adding to Null in SQL leaves
    // Null.
    if (!state.stored.isNull()) {
        state.stored = state.stored.toLongLong() + 1;
        ++state.advanced;
    }
    return key;
}

// Copies the counters' current values for a later rewind(). A counter not read yet leaves a Null
// in its slot, which rewind() recognises.
CounterBlock::Mark CounterBlock::mark() const
{
    if (m_outer)
        return m_outer->mark();
    Mark mark;
    for (size_t i = 0; i < m_states.size(); ++i)
        mark[i] = m_states[i].stored;
    return mark;
}

// Takes back the keys given since the mark, which must come from the same outermost block. Those
// keys will be given again, so rows that use them must be gone as well.
void CounterBlock::rewind(const Mark& mark)
{
    if (m_outer) {
        m_outer->rewind(mark);
        return;
    }
    for (size_t i = 0; i < m_states.size(); ++i) {
        State& state = m_states[i];
        if (!state.read || state.stored.isNull())
            continue;
        // A counter first read after the mark is read again.
        if (mark[i].isNull()) {
            state = State();
            continue;
        }
        // With the mark at 11, stored at 13 and advanced at 3, two advances are taken off:
        // advanced becomes 1 and the next key is 12 again. This must precede the next line, which
        // overwrites the stored value it needs.
        state.advanced -= state.stored.toLongLong() - mark[i].toLongLong();
        state.stored = mark[i];
    }
}

// Adds the gathered advances to the table, one update for each counter that moved, however many
// keys it gave.
void CounterBlock::write()
{
    if (m_outer) {
        m_outer->write();
        return;
    }
    for (const KeyCounter* counter : kCounters) {
        State& state = m_states[size_t(counter->index)];
        if (state.advanced == 0)
            continue;
        m_database->execute(QString::fromLatin1(counter->advance), {state.advanced});
        // Reset only after the update succeeded, so a repeated write() does not add the same
        // advances twice. The stored value stays, and later keys continue from it.
        state.advanced = 0;
    }
}

} // namespace quorvel
