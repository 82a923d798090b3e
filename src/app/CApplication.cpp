/*
 * A function-local static gives every caller the same session object.
 */
#include "app/CApplication.h"

namespace quorvel {

CApplication& cdata()
{
    static CApplication session;
    return session;
}

} // namespace quorvel
