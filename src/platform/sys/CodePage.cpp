/*
 * Decodes bytes of a Windows code page through a table of its upper 128 characters.
 * CodePage::windows fills the table with iconv, byte by byte, and gives none for a number out of
 * range or a page iconv cannot open. For 1252 the table stays unused, as decode hands the bytes to
 * fromWindows1252.
 */
#include "platform/sys/CodePage.h"

#include "platform/sys/TextFile.h"

#include <iconv.h>

namespace quorvel::sys {

std::optional<CodePage> CodePage::windows(int number)
{
    if (number != 874 && (number < 1250 || number > 1258))
        return std::nullopt;
    CodePage page(number);
    if (number == 1252)
        return page;
    const QByteArray name = "CP" + QByteArray::number(number);
    const iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == iconv_t(-1))
        return std::nullopt;
    for (int b = 0x80; b < 0x100; ++b) {
        char in = char(b);
        char16_t out[2] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // The second call flushes a letter that iconv may hold back in case a mark follows.
        // Anything but exactly one UTF-16 unit counts as undefined.
        const bool defined = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) &&
                             iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != size_t(-1) &&
                             outLeft == sizeof out - sizeof(char16_t);
        page.m_high[size_t(b - 0x80)] = defined ? out[0] : char16_t(b);
    }
    iconv_close(cd);
    return page;
}

QString CodePage::decode(const QByteArray& bytes) const
{
    if (m_number == 1252)
        return fromWindows1252(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    bool marks = false;
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        const char16_t c = byte < 0x80 ? char16_t(byte) : m_high[byte - 0x80];
        // Combining marks; without one the text needs no normalizing.
        marks = marks || (c >= 0x0300 && c < 0x0370);
        *out++ = QChar(c);
    }
    return marks ? text.normalized(QString::NormalizationForm_C) : text;
}

} // namespace quorvel::sys
