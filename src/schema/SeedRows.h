#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace quorvel {

// A row that comes with every new database: its table and its values by column.
struct SeedRow {
    QString table;
    QList<std::pair<QString, QVariant>> values;
};

// The rows of a new database, parents before the rows that name them.
const QList<SeedRow>& SeedRows();

} // namespace quorvel
