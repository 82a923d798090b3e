#pragma once

#include "platform/runtime/Error.h"

#include <functional>

namespace quorvel::test {

// The number of the runtime::Error that the call raises; 0 when it raises none.
inline int errorNumberOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const runtime::Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace quorvel::test
