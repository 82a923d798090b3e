#pragma once

#include <locale.h>

// Numbers inside files never take the user's decimal comma. The libraries that write and read
// files (the workbook writer, the legacy database reader) format and parse numbers with the C
// library, whose locale a Q(Core)Application sets from the environment; only QLocale speaks the
// user's locale.

namespace quorvel::sys {

// Puts the C library's numeric locale back to "C" for the whole process: called right after the
// Q(Core)Application is made.
void UseCNumericLocale();

// The calling thread formats and parses numbers in the "C" locale while the object lives, whatever
// the process's locale; the rest of the thread's locale stays as it was.
class CNumericScope {
public:
    CNumericScope();
    ~CNumericScope();
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    locale_t m_locale = nullptr;
    locale_t m_previous = nullptr;
};

} // namespace quorvel::sys
