#pragma once

#include <QFile>
#include <QString>
#include <QVariant>

// Sequential text files in the Windows-1252 code page with CR LF line ends, as the VB run-time
// reads and writes them (Open ... For Input / Output / Append, Line Input, EOF, Print).

namespace quorvel::sys {

// Windows-1252 to and from Unicode. A character the code page lacks is written as "?".
QString fromWindows1252(const QByteArray& bytes);
QByteArray toWindows1252(const QString& text);
// The text in Windows-1252 appended to bytes.
void appendWindows1252(QByteArray& bytes, QStringView text);

// A file opened for output (an existing file is replaced) or for appending.
// Opening fails with runtime::Error 76 when the folder is missing, 75 when the file is read-only
// or cannot be opened; a write that fails raises 61 on a full disk, else 75.
class TextFileWriter {
public:
    enum class Mode { Output, Append };
    explicit TextFileWriter(const QString& path, Mode mode = Mode::Output);
    // Writes into the open file (a descriptor the caller keeps: the writer writes through a copy of it).
    explicit TextFileWriter(int fd);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // One line: the text and CR LF (Print #n, text).
    void print(const QString& line);

    // Items of a line, ended by endLine() (Print #n, a; b, c; Spc(2); ...):
    TextFileWriter& text(const QString& text);    // the text as it is
    TextFileWriter& number(double value);         // a blank or "-", the number (CStr), a blank
    TextFileWriter& value(const QVariant& value); // "Null" for Null, a number as number(), else CStr
    TextFileWriter& zone();                       // blanks to the next print zone (every 14 columns)
    TextFileWriter& spaces(int count);            // count blanks
    TextFileWriter& endLine();                    // CR LF

    // Writes what is buffered and closes the file; a failure raises as a write does. The destructor closes
    // without raising.
    void close();

private:
    // Writes into the open file: the descriptor itself where adopted (closed with the writer), else a copy.
    TextFileWriter(int fd, bool adopted);
    void write(QStringView text);
    bool writeBuffer(); // hands the buffer to the file; false when the file took less

    QFile file_;
    QByteArray buffer_; // the encoded bytes not yet handed to the file
    qsizetype column_ = 0;
};

// A file opened for input. A missing file raises runtime::Error 53; reading past the end 62.
// Lines end at CR LF, CR or LF.
class TextFileReader {
public:
    explicit TextFileReader(const QString& path);
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // True when every line has been read (EOF(n)).
    bool atEnd();
    // The next line without its line end (Line Input #n).
    QString lineInput();

private:
    bool fill();

    QFile file_;
    QByteArray buffer_;
    qsizetype position_ = 0;
};

} // namespace quorvel::sys
