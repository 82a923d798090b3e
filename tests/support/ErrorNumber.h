#pragma once

#include "platform/runtime/Error.h"

#include <functional>

namespace quorvel::test {

// The number of the error of type E (the run-time's unless another layer's is named, e.g. db::Error)
// that the call raises; 0 when it raises none.
template <typename E = runtime::Error>
int errorNumberOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const E& e) {
        return e.number();
    }
    return 0;
}

} // namespace quorvel::test
