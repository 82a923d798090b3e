#include "platform/sys/TextFile.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/SharedFolder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::sys {

using runtime::Error;

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five the code page leaves undefined map to the same code.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr qsizetype kZoneWidth = 14;
constexpr qsizetype kChunk = 64 * 1024;

} // namespace

QString fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(kHighControls[byte - 0x80]) : QChar(byte);
    }
    return text;
}

namespace {

// A character outside ASCII: its byte, or "?" for one the code page lacks (a surrogate pair as one
// character). Moves in past what it took.
char nonAsciiByte(const char16_t*& in, const char16_t* end)
{
    const char16_t c = *in++;
    if (c >= 0xA0 && c < 0x100)
        return char(c);
    for (int k = 0; k < 32; ++k)
        if (kHighControls[k] == c)
            return char(0x80 + k);
    if (QChar::isHighSurrogate(c) && in != end && QChar::isLowSurrogate(*in))
        ++in;
    return '?';
}

constexpr qsizetype kBlock = 16;

} // namespace

void appendWindows1252(QByteArray& bytes, QStringView text)
{
    // One byte per character at most: written in place, cut to what was written.
    const qsizetype start = bytes.size();
    bytes.resize(start + text.size());
    char* out = bytes.data() + start;
    const char16_t* in = text.utf16();
    const char16_t* const end = in + text.size();
    while (in != end) {
        // Most text is ASCII: a block of it is narrowed as it stands, in loops the compiler vectorises.
        if (end - in >= kBlock) {
            char16_t any = 0;
            for (qsizetype k = 0; k < kBlock; ++k)
                any |= in[k];
            if (any < 0x80) {
                for (qsizetype k = 0; k < kBlock; ++k)
                    out[k] = char(in[k]);
                in += kBlock;
                out += kBlock;
                continue;
            }
        }
        for (const char16_t* const blockEnd = in + std::min(kBlock, qsizetype(end - in)); in < blockEnd;)
            *out++ = *in < 0x80 ? char(*in++) : nonAsciiByte(in, end);
    }
    bytes.truncate(out - bytes.constData());
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray bytes;
    appendWindows1252(bytes, text);
    return bytes;
}

namespace {

// The file at the path, opened to write: never through a link, nor into a pipe or another file's second
// name, that someone put at its name (a log beside a file in a folder that others share). Read-only is
// the owner's write permission, also where the process could write regardless.
int openToWrite(const QString& path, TextFileWriter::Mode mode)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw Error(Error::PathNotFound);
    struct stat found;
    const int fd = Folder::holding(path).openOrRaise(
        info.fileName(), O_WRONLY | O_CREAT | (mode == TextFileWriter::Mode::Append ? O_APPEND : 0), 0666, &found);
    if (!(found.st_mode & S_IWUSR) || (mode == TextFileWriter::Mode::Output && ::ftruncate(fd, 0) != 0)) {
        const int error = (found.st_mode & S_IWUSR) ? errno : EACCES;
        ::close(fd);
        WriteFailed(error); // a disk too full to hold one more file: 61
    }
    return fd;
}

} // namespace

TextFileWriter::TextFileWriter(const QString& path, Mode mode) : TextFileWriter(openToWrite(path, mode), true) {}

TextFileWriter::TextFileWriter(int fd) : TextFileWriter(fd, false) {}

TextFileWriter::TextFileWriter(int fd, bool adopted)
{
    // The writer buffers the encoded bytes itself.
    const int own = adopted ? fd : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    errno = 0;
    if (own < 0 || !file_.open(own, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        const int error = errno;
        if (own >= 0)
            ::close(own);
        WriteFailed(error);
    }
    buffer_.reserve(kChunk + 1024);
}

TextFileWriter::~TextFileWriter()
{
    if (file_.isOpen() && !buffer_.isEmpty())
        file_.write(buffer_);
    file_.close();
}

bool TextFileWriter::writeBuffer()
{
    const bool written = file_.write(buffer_) == buffer_.size();
    buffer_.truncate(0); // keeps its capacity
    return written;
}

void TextFileWriter::write(QStringView text)
{
    appendWindows1252(buffer_, text);
    column_ += text.size();
    if (buffer_.size() >= kChunk) {
        errno = 0;
        if (!writeBuffer())
            WriteFailed(errno);
    }
}

void TextFileWriter::print(const QString& line)
{
    text(line).endLine();
}

TextFileWriter& TextFileWriter::text(const QString& text)
{
    write(text);
    return *this;
}

TextFileWriter& TextFileWriter::number(double value)
{
    if (!(value < 0))
        write(u" ");
    write(runtime::CStr(value));
    write(u" ");
    return *this;
}

TextFileWriter& TextFileWriter::value(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return text(QStringLiteral("Null"));
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Bool && runtime::IsNumeric(value))
        return number(value.toDouble());
    return text(runtime::CStr(value));
}

TextFileWriter& TextFileWriter::zone()
{
    return spaces(int((column_ / kZoneWidth + 1) * kZoneWidth - column_));
}

TextFileWriter& TextFileWriter::spaces(int count)
{
    write(QString(qMax(count, 0), QLatin1Char(' ')));
    return *this;
}

TextFileWriter& TextFileWriter::endLine()
{
    write(u"\r\n");
    column_ = 0;
    return *this;
}

void TextFileWriter::close()
{
    if (!file_.isOpen())
        return;
    errno = 0;
    const bool written = writeBuffer();
    const int error = errno;
    file_.close();
    if (!written || file_.error() != QFileDevice::NoError)
        WriteFailed(error);
}

TextFileReader::TextFileReader(const QString& path) : file_(path)
{
    if (!QFileInfo(path).isFile())
        throw Error(Error::FileNotFound);
    if (!file_.open(QIODevice::ReadOnly))
        throw Error(Error::PathFileAccessError);
}

bool TextFileReader::fill()
{
    buffer_.remove(0, position_);
    position_ = 0;
    const QByteArray chunk = file_.read(kChunk);
    buffer_ += chunk;
    return !chunk.isEmpty();
}

bool TextFileReader::atEnd()
{
    return position_ >= buffer_.size() && !fill();
}

QString TextFileReader::lineInput()
{
    if (atEnd())
        throw Error(Error::InputPastEndOfFile);
    qsizetype end = position_;
    for (;;) {
        while (end < buffer_.size() && buffer_.at(end) != '\r' && buffer_.at(end) != '\n')
            ++end;
        if (end < buffer_.size())
            break;
        const qsizetype offset = end - position_;
        if (!fill()) {
            end = buffer_.size();
            break;
        }
        end = position_ + offset;
    }
    const QString line = fromWindows1252(buffer_.mid(position_, end - position_));
    position_ = end;
    if (position_ < buffer_.size()) {
        const bool cr = buffer_.at(position_) == '\r';
        ++position_;
        if (cr && (position_ < buffer_.size() || fill()) && buffer_.at(position_) == '\n')
            ++position_;
    }
    return line;
}

} // namespace quorvel::sys
