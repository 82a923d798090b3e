#pragma once

#include "platform/xl/Workbook.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace quorvel::db {
class Database;
}

// The progress-control tracking report: the SPIRs of the current project with the first line of
// their progress control (status, user group, check date), filtered by check date and user group.
namespace quorvel {

// The labels of the user groups "A", "B" and "C" (DEFAULTS); empty texts where none is stored.
QStringList ProgressControlLabels(db::Database& database);

// What the tracking window asks for. Dates not typed are null.
struct TrackingFilter {
    bool noFilter = false;
    bool before = false; // the check date lies before `beforeDate`; else between `from` and `to`
    QDate from, to, beforeDate;
    bool groups[3] = {false, false, false}; // A, B, C ticked
    QStringList captions;                   // the captions of the three group boxes
};

struct TrackingQuery {
    QString sql;
    QVariantList params;
    // The ticked groups' captions joined by "_": the key of the work-file name.
    QString groupText;
    // False when the chosen date option lacks a date.
    bool datesComplete = true;
};

TrackingQuery BuildTrackingQuery(const TrackingFilter& filter, const QString& projectCode);

// The six headings and the query's rows, the group letter of each row turned into its label
// ("A", "B", "C" exactly; any other text into an empty cell).
xl::Table TrackingRows(db::Database& database, const TrackingQuery& query, const QStringList& labels);

// Builds the sheet of the rows (headings first) and shows it for preview under "Progress Control
// Tracking_" + cleaned group text + "_" + time stamp. Reports its own failures; returns the file shown
// or "" after a failure.
QString WriteTrackingSheet(const xl::Table& rows, const QString& groupText);

} // namespace quorvel
