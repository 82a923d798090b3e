#include "platform/sys/TextFile.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/sys/FileSystem.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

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

QByteArray toWindows1252(const QString& text)
{
    // One byte per character at most: written in place, cut to what was written.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const auto* in = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            *out++ = char(c);
            continue;
        }
        char byte = '?';
        for (int k = 0; k < 32; ++k)
            if (kHighControls[k] == c)
                byte = char(0x80 + k);
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1]))
            ++i; // one "?" for the whole character
        *out++ = byte;
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

TextFileWriter::TextFileWriter(const QString& path, Mode mode) : file_(path)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw Error(Error::PathNotFound);
    if (info.isDir() || (info.exists() && !(info.permissions() & QFile::WriteOwner)))
        throw Error(Error::PathFileAccessError);
    const QIODevice::OpenMode openMode =
        mode == Mode::Append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
    errno = 0;
    if (!file_.open(openMode))
        WriteFailed(errno); // a disk too full to hold one more file: 61
}

TextFileWriter::~TextFileWriter()
{
    file_.close();
}

void TextFileWriter::write(const QString& text)
{
    const QByteArray bytes = toWindows1252(text);
    if (file_.write(bytes) != bytes.size())
        WriteFailed(errno);
    column_ += text.size();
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
    const QString digits = runtime::CStr(value);
    write(value < 0 ? QString(digits + u' ') : QString(u' ' + digits + u' '));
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
    if (file_.write("\r\n", 2) != 2)
        WriteFailed(errno);
    column_ = 0;
    return *this;
}

void TextFileWriter::close()
{
    if (!file_.isOpen())
        return;
    errno = 0;
    const bool flushed = file_.flush();
    const int error = errno;
    file_.close();
    if (!flushed || file_.error() != QFileDevice::NoError)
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
