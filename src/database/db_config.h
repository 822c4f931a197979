#pragma once

#include <memory>

#include "database/memory_db.h"
#include "database/personalize_db.h"
#include "database/services_db.h"

namespace zw::db {

// The configuration's three per-run database objects. The configuration
// reset makes new ones and sets them here (memory, services, personal, in
// this order); every reader and writer fetches the current one from here and
// holds it while it works. A replaced object closes its connection when its
// last holder lets go. Reading a slot before it is set fails with
// "not initialized.".
std::shared_ptr<MemoryDb> memoryDb();
std::shared_ptr<ServicesDb> serviceDb();
std::shared_ptr<PersonalizeDb> personalizeDb();

void setMemoryDb(std::shared_ptr<MemoryDb> db);
void setServiceDb(std::shared_ptr<ServicesDb> db);
void setPersonalizeDb(std::shared_ptr<PersonalizeDb> db);

}  // namespace zw::db
