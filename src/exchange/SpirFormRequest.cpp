#include "exchange/mdiProjectProperties.h"

namespace quorvel {

// The printed SPIR form is not part of the program yet: the report mode's OK does nothing after its
// field check.
void mdiProjectProperties::RequestSpirForm() {}

} // namespace quorvel
