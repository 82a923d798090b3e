#pragma once

#include <functional>

namespace quorvel::sys::testing {

// Runs `call` with the moment's name at each of these moments of every SafeWrite: "kept aside" (in
// place(), the target's earlier file kept aside, the written file not yet renamed over the target),
// "placed" (in place(), renamed over the target, the folder not yet flushed) and "notes removed" (in
// commit(), before the target's lock is let go). Empty: nothing. Defined beside SafeWrite, for tests
// only.
void SetSafeWriteMoment(std::function<void(const char*)> call);

// SetSafeWriteMoment for a scope.
class SafeWriteMoments {
public:
    explicit SafeWriteMoments(std::function<void(const char*)> call) { SetSafeWriteMoment(std::move(call)); }
    ~SafeWriteMoments() { SetSafeWriteMoment({}); }
    SafeWriteMoments(const SafeWriteMoments&) = delete;
    SafeWriteMoments& operator=(const SafeWriteMoments&) = delete;
};

} // namespace quorvel::sys::testing
