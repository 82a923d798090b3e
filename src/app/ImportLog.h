#pragma once

#include "platform/sys/TextFile.h"

#include <QString>
#include <QVariant>

#include <initializer_list>

namespace quorvel {

// The importers that write a log, each with the kind text of its first line, the closing line of a
// completed run and whether it records its log as the last import log.
enum class ImportKind {
    SupplierSpir,         // "Import Spir,"                    closing "End of file"    records
    AdvisorSpir,          // "Import Advisor Spir,"            closing "End of file"    records
    SpareParts,           // "Import Spare Parts,"             closing "End of Log-File" records
    SpirList,             // "Import Equipment,"               no closing line
    FunctionalLocation,   // "Import Functional Location,"     no closing line
    MaterialGroups,       // "Import Material Groups,"         closing "... imported corrrectly,"
    SerialTag,            // "Import Serial- & Tagnumbers,"    no closing line          records
    SparePartInformation, // "Import Spare Part Information,"  no closing line
    AbbreviatedNames,     // "Import Abreviated Name,"         closing "... imported corrrectly,"
    ObjectTypes,          // "Import Object Type,"             closing "... imported corrrectly,"
};

// The kind text that begins the first line (it ends in a comma).
QString ImportKindText(ImportKind kind);
// True for the importers that record their log under "Last Import Logfile" / "Path".
bool RecordsLastImportLog(ImportKind kind);

// The log of one import run, a Windows-1252 text file with CR LF line ends beside the imported file:
// its path is the imported file's path + ".log". Opening replaces an existing log and writes the first
// line: the kind text, two blanks, today's date as yyyy/mm/dd, ",", two blanks and the time in the
// user's long time format (runtime::Now(), so tests can stop the clock).
//
//     ImportLog log(fileName, ImportKind::SupplierSpir);       // raises runtime::Error 75/76
//     RecordLastImportLog(log.path());                         // where the importer's Part says
//     log.print(QStringLiteral("Projectname: ") + projectName);
//     log.file().text(QStringLiteral("Spir Description: ") + description).zone()
//         .text(QStringLiteral("Eqpt.Purch.Order: ") + order).endLine();
//     log.changeLine(QStringLiteral("Remarks"), stored, fromFile);
//     log.writeClosingLine();                                  // a completed run only
//     log.close();
//
// file() gives the print statement's items (print zones of 14 columns, spacing items, numbers with
// their blanks, Null as the word Null); a write that fails raises runtime::Error 75.
class ImportLog {
public:
    ImportLog(const QString& importedFile, ImportKind kind);

    // importedFile + ".log".
    static QString pathFor(const QString& importedFile);

    QString path() const { return m_path; }
    ImportKind kind() const { return m_kind; }
    sys::TextFileWriter& file() { return m_file; }

    // One whole line.
    void print(const QString& line);
    // The text, two blanks and the time of day ("Damaged import file  2:05:09 PM").
    void printWithTime(const QString& text);
    // The line of a value comparison: label, two blanks, the stored value, two blanks, "-->", two
    // blanks, the file's value. A value prints as the print statement prints it (Null as "Null", a
    // number with its blanks).
    void changeLine(const QString& label, const QVariant& stored, const QVariant& fromFile);
    // A change line for each pair whose test finds a change, in their order.
    struct Change {
        const char* label;
        QString stored;
        QString fromFile;
    };
    using ChangeTest = bool (*)(const QString& stored, const QString& fromFile);
    void changeLines(ChangeTest changed, std::initializer_list<Change> changes);
    // The closing line of a completed run of this kind of import (nothing for the kinds without one):
    //   "End of file", two blanks, date, ",", two blanks, time
    //   "End of Log-File", two blanks, time
    //   "Import Material Groups imported corrrectly," (and the others alike), two blanks, date, ",",
    //   two blanks, time
    void writeClosingLine();
    // Writes what is buffered and closes the log; raises runtime::Error 75 when that fails.
    void close();

private:
    QString m_path;
    ImportKind m_kind;
    sys::TextFileWriter m_file;
};

// Stores the path as the last import log (settings section "Last Import Logfile", key "Path"), which the
// Data menu's import-log command opens.
void RecordLastImportLog(const QString& logPath);
// The recorded path; "" when no import recorded one.
QString LastImportLog();

} // namespace quorvel
