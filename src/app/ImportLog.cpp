/*
 * Writes the log of an import run through a text file writer, taking the wording of the first and
 * closing lines from one table indexed by ImportKind. The constructor opens the file and writes
 * the first line; plain lines and change lines follow, then the closing line, and close() comes
 * last. The path of the last log is kept apart from this, in the settings.
 */
#include "app/ImportLog.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/Locale.h"
#include "platform/runtime/Runtime.h"
#include "platform/sys/Settings.h"

namespace quorvel {

namespace {

const QString kLastLogSection = QStringLiteral("Last Import Logfile");
const QString kLastLogKey = QStringLiteral("Path");
const QString kTwoBlanks = QStringLiteral("  ");

enum class Closing { None, EndOfFile, EndOfLogFile, ImportedCorrectly };

struct KindInfo {
    const char* text;
    Closing closing;
    bool records;
    const char* closingText; // for ImportedCorrectly
};

// The rows must stand in the order of the ImportKind enumerators, because the value is the index
// and is not range-checked: SerialTag is 6 and takes the seventh row. A new kind needs its row at
// the same position.
const KindInfo& info(ImportKind kind)
{
    static const KindInfo kinds[] = {
        {"Import Spir,", Closing::EndOfFile, true, nullptr},
        {"Import Advisor Spir,", Closing::EndOfFile, true, nullptr},
        {"Import Spare Parts,", Closing::EndOfLogFile, true, nullptr},
        {"Import Equipment,", Closing::None, false, nullptr},
        {"Import Functional Location,", Closing::None, false, nullptr},
        {"Import Material Groups,", Closing::ImportedCorrectly, false, "Import Material Groups imported corrrectly,"},
        {"Import Serial- & Tagnumbers,", Closing::None, true, nullptr},
        {"Import Spare Part Information,", Closing::None, false, nullptr},
        {"Import Abreviated Name,", Closing::ImportedCorrectly, false, "Import Abbreviated Name imported corrrectly,"},
        {"Import Object Type,", Closing::ImportedCorrectly, false, "Import Object Type imported corrrectly,"},
    };
    return kinds[static_cast<int>(kind)];
}

QString timeText(const QDateTime& moment)
{
    return runtime::FormatDatePattern(moment, runtime::locale().longTimeFormat);
}

// Two blanks, the date as yyyy/mm/dd, ",", two blanks and the time.
QString dateAndTime(const QDateTime& moment)
{
    return kTwoBlanks + moment.date().toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(',') + kTwoBlanks +
           timeText(moment);
}

} // namespace

QString ImportKindText(ImportKind kind)
{
    return QString::fromLatin1(info(kind).text);
}

bool RecordsLastImportLog(ImportKind kind)
{
    return info(kind).records;
}

// The file's own extension is kept: "parts.txt" gives "parts.txt.log".
QString ImportLog::pathFor(const QString& importedFile)
{
    return importedFile + QStringLiteral(".log");
}

// m_file opens m_path, so m_path must stay declared before it in the class; members are
// initialised in declaration order.
ImportLog::ImportLog(const QString& importedFile, ImportKind kind)
    : m_path(pathFor(importedFile)), m_kind(kind), m_file(m_path)
{
    print(ImportKindText(kind) + dateAndTime(runtime::Now()));
}

void ImportLog::print(const QString& line)
{
    m_file.print(line);
}

void ImportLog::printWithTime(const QString& text)
{
    print(text + kTwoBlanks + timeText(runtime::Now()));
}

void ImportLog::changeLine(const QString& label, const QVariant& stored, const QVariant& fromFile)
{
    m_file.text(label)
        .spaces(2)
        .value(stored)
        .spaces(2)
        .text(QStringLiteral("-->"))
        .spaces(2)
        .value(fromFile)
        .endLine();
}

void ImportLog::changeLines(ChangeTest changed, std::initializer_list<Change> changes)
{
    // The stored value goes first, which matters for a one-sided test such as IsNotContained.
    for (const Change& c : changes)
        if (changed(c.stored, c.fromFile))
            changeLine(QString::fromLatin1(c.label), c.stored, c.fromFile);
}

void ImportLog::writeClosingLine()
{
    // Read once, so that date and time on the closing line belong to the same moment even around
    // midnight. The "End of Log-File" line carries no date and reads the clock itself in
    // printWithTime.
    const QDateTime now = runtime::Now();
    switch (info(m_kind).closing) {
    case Closing::None: return;
    case Closing::EndOfFile: return print(QStringLiteral("End of file") + dateAndTime(now));
    case Closing::EndOfLogFile: return printWithTime(QStringLiteral("End of Log-File"));
    case Closing::ImportedCorrectly: return print(QString::fromLatin1(info(m_kind).closingText) + dateAndTime(now));
    }
}

void ImportLog::close()
{
    m_file.close();
}

void RecordLastImportLog(const QString& logPath)
{
    // One key serves all importers, so a later import's path replaces the earlier one.
    sys::SaveSetting(kLastLogSection, kLastLogKey, logPath);
}

QString LastImportLog()
{
    return sys::GetSetting(kLastLogSection, kLastLogKey);
}

} // namespace quorvel
