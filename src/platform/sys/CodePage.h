#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace quorvel::sys {

// A Windows code page of one byte a character, read into Unicode: 874 (Thai) and 1250 to 1258 (Central
// European, Cyrillic, Western, Greek, Turkish, Hebrew, Arabic, Baltic, Vietnamese). A byte the code page
// leaves undefined is read as the character of the same number, as fromWindows1252 reads those of
// Windows-1252; the Vietnamese page's marks are joined to their letters where Unicode has the two as
// one character (as Windows reads it by default).
class CodePage {
public:
    // The code page of that number; none for one the program cannot read.
    static std::optional<CodePage> windows(int number);

    int number() const { return m_number; }
    QString decode(const QByteArray& bytes) const;

private:
    explicit CodePage(int number) : m_number(number) {}

    int m_number;
    std::array<char16_t, 128> m_high{}; // the characters of the bytes 0x80 to 0xFF
};

} // namespace quorvel::sys
