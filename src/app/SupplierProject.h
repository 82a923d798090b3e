#pragma once

namespace quorvel {

// Adds the supplier's own project "####" ("Supplier") to the session's database in a transaction of
// the session's workspace; throws the engine's error, with nothing written, when it is refused.
void InsertSupplierProject();

} // namespace quorvel
