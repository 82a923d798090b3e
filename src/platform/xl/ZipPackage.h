#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel::xl {

// A zip archive in memory, as an .xlsx package is: the entries of its central directory, each
// stored or deflated. No offset, size or count in the file is trusted: an entry that lies outside
// the file, declares more than its compressed bytes can give (or more than kMaxInflated in all),
// or inflates to anything but its declared size throws ZipError.
class ZipPackage {
public:
    struct ZipError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // What all entries read from one package may inflate to together.
    static constexpr std::uint64_t kMaxInflated = std::uint64_t(1) << 30;

    explicit ZipPackage(const QByteArray& data);
    bool has(const std::string& name) const { return m_entries.count(name) > 0; }
    // The names of the entries, in order of name.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : m_entries)
            out.push_back(entry.first);
        return out;
    }
    // The entry's bytes; "" for a missing entry. A std::string keeps the terminating zero the XML
    // parser may look at past the end.
    std::string read(const std::string& name);
    // The entry's bytes handed to `sink` piece by piece as they inflate, with the checks read makes
    // (a fault may show after pieces went out); nothing for a missing entry. Holds one piece at a time.
    void read(const std::string& name, const std::function<void(const char* bytes, size_t size)>& sink);

private:
    struct Entry {
        std::uint16_t method = 0, flags = 0;
        std::uint32_t compressed = 0, size = 0, localOffset = 0;
    };
    QByteArray m_data;
    std::map<std::string, Entry> m_entries;
    std::uint64_t m_inflated = 0;
};

} // namespace quorvel::xl
