#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace quorvel::db {

// The Jet column types the program's tables use.
enum class FieldType {
    Text,       // Text(n): VARCHAR(n) with a length check
    Memo,       // TEXT
    Byte,       // INTEGER
    Integer,    // INTEGER
    Long,       // INTEGER
    AutoNumber, // INTEGER PRIMARY KEY AUTOINCREMENT, never reused
    Single,     // REAL
    Double,     // REAL
    Currency,   // REAL, rounded to 4 decimals
    DateTime,   // ISO-8601 text
    YesNo,      // INTEGER holding -1 or 0
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;               // width of a Text field
    bool required = false;      // NOT NULL
    QVariant defaultValue = {}; // invalid QVariant: no default
    bool allowZeroLength = true;
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
    bool primary = false;
    // Rows the query planner may expect to share one value of the first field, declared where its own
    // guess (about ten) would make it prefer this index over a selective one; 0 declares nothing.
    int rowsPerKey = 0;
};

// A reference the engine enforces: deleting a referenced row is refused (error 3200).
struct ForeignKeyDef {
    QStringList fields;
    QString refTable;
    QStringList refFields;
    bool cascadeDelete = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    QList<ForeignKeyDef> foreignKeys;

    const FieldDef* field(const QString& fieldName) const
    {
        for (const FieldDef& f : fields)
            if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    }
};

} // namespace quorvel::db
