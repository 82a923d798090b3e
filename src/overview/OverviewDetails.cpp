#include "overview/OverviewDetails.h"

namespace quorvel {

OverviewDetailHooks& overviewDetailHooks()
{
    static OverviewDetailHooks hooks;
    return hooks;
}

} // namespace quorvel
