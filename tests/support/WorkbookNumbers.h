#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace quorvel::test {

// The numbers a workbook file holds in its XML parts: attribute values and element texts, cell
// texts aside. `faulty` lists those written with a decimal comma ("xl/worksheets/sheet1.xml
// left=0,7"), which no reader takes for numbers.
struct PackageNumbers {
    int numbers = 0;
    QStringList faulty;
};
PackageNumbers NumbersInPackage(const QString& path);

// Fails the test for each number of the workbook file that is not written with a point, and for a
// file that holds no number at all.
void ExpectNumbersWithPoint(const QString& path);

// Sets the C library's numeric locale for the whole process while the object lives ("C" again
// afterwards, the one before), as a Q(Core)Application does from the environment. ok() is false when
// the system cannot make the locale.
class ScopedCNumericLocale {
public:
    explicit ScopedCNumericLocale(const char* name);
    ~ScopedCNumericLocale();
    ScopedCNumericLocale(const ScopedCNumericLocale&) = delete;
    ScopedCNumericLocale& operator=(const ScopedCNumericLocale&) = delete;
    bool ok() const { return m_ok; }

private:
    std::string m_previous;
    bool m_ok = false;
};

// The locale with a decimal comma that the writers' and readers' tests run under.
inline constexpr const char* kCommaLocale = "de_DE.UTF-8";
inline constexpr const char* kCommaLocaleMissing =
    "The C library cannot make the locale de_DE.UTF-8 (scripts/setup-deps generates it when run as root)";

} // namespace quorvel::test
