#pragma once

#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace quorvel::db {

class Database;

// The rows of a query, read when it is opened (a snapshot: stable while the tables change).
// A recordset over one table is updatable: addNew/edit/update write back by rowid.
// Copies share the rows and keep a cursor of their own, as clone() does.
class Recordset {
public:
    Recordset();

    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    // As DAO counts: the rows reached so far; exact after moveLast().
    int recordCount() const;
    // Position of the current row (0-based); -1 before the first, recordCount after the last.
    int absolutePosition() const { return m_pos; }

    int fieldCount() const;
    QString fieldName(int index) const;
    // Index of a field by its name (letter case ignored), -1 when there is none.
    int fieldIndex(const QString& name) const;

    // The value of a field of the current row; 3021 when there is none, 3265 for an unknown name.
    QVariant field(const QString& name) const;
    QVariant field(int index) const;
    QVariant value(const QString& name) const { return field(name); }
    QVariant operator[](const QString& name) const { return field(name); }
    QVariant operator[](int index) const { return field(index); }

    bool isUpdatable() const;
    // Starts a new row; an AutoNumber key gets its number now (a row never saved uses it up).
    void addNew();
    // Starts changing the current row.
    void edit();
    void setField(const QString& name, const QVariant& value);
    void setField(int index, const QVariant& value);
    // Writes the new or changed row; 3020 without addNew or edit.
    void update();
    void cancelUpdate();
    // Deletes the current row from its table; the recordset keeps its position.
    void remove();

    Recordset clone() const;
    void close();

private:
    friend class Database;
    struct Data;
    enum class EditMode { None, Add, Edit };

    int fieldOrThrow(const QString& name) const;
    void requireCurrent() const;
    void requireUpdatable() const;
    void touch();
    // Reads the row with the rowid into the recordset (row -1: as a new last row); false when it is gone.
    bool reloadRow(qint64 rowid, int row);
    // Appends the row just inserted as the engine stores the values written; false when only reading
    // it back tells.
    bool appendWrittenRow(qint64 rowid);
    // Remembers what the columns left out of the row just read back hold.
    void learnLeftOut();

    std::shared_ptr<Data> d;
    int m_pos = 0;
    int m_reached = 0;
    EditMode m_mode = EditMode::None;
    QVariantList m_buffer;
    std::vector<bool> m_changed;
};

} // namespace quorvel::db
