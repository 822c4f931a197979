#pragma once

#include <vector>

#include "keystore/keystore.h"

namespace zw::sheets {

// Every stored keystore, parsed from its row, in the table's priority order.
// Reads the services database: call it on a worker. A row that is no
// keystore fails the whole read.
std::vector<keystore::Keystore> storedKeystores();

}  // namespace zw::sheets
