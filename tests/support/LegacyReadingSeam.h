#pragma once

#include <functional>

namespace quorvel::db::testing {

// Runs `call` with the moment's name at each of these moments of every reading of a Jet file: "opened"
// (the file open, nothing read), "definitions" (its pages' reader made, the library that reads the
// tables' definitions not yet opened) and "read" (every table read, before the file is looked at again).
// Empty: nothing. Defined beside the legacy reader, for tests only.
void SetLegacyReadingMoment(std::function<void(const char*)> call);

// SetLegacyReadingMoment for a scope.
class LegacyReadingMoments {
public:
    explicit LegacyReadingMoments(std::function<void(const char*)> call) { SetLegacyReadingMoment(std::move(call)); }
    ~LegacyReadingMoments() { SetLegacyReadingMoment({}); }
    LegacyReadingMoments(const LegacyReadingMoments&) = delete;
    LegacyReadingMoments& operator=(const LegacyReadingMoments&) = delete;
};

} // namespace quorvel::db::testing
