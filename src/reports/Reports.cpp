/*
 * Opens the Find window on behalf of the other subsystems.
 */
#include "reports/Reports.h"

#include "reports/mdiSearch.h"

namespace quorvel {

void ShowSearch()
{
    mdiSearch::open();
}

} // namespace quorvel
