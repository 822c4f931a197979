/*
 * Keeps the current memory, services and personal database objects in three global slots behind
 * one mutex. The public getters and setters pass their slot to two shared templates. Each call
 * locks for one slot only, so two getters called in a row may return objects from before and after
 * a reset.
 */
#include "database/db_config.h"

#include <mutex>
#include <stdexcept>

namespace zw::db {
namespace {

std::mutex g_dbSlotsMutex;
std::shared_ptr<MemoryDb> g_memoryDb;
std::shared_ptr<ServicesDb> g_servicesDb;
std::shared_ptr<PersonalizeDb> g_personalizeDb;

template <class T>
std::shared_ptr<T> get(const std::shared_ptr<T>& slot) {
  std::lock_guard lock(g_dbSlotsMutex);
  // A slot that was set to null counts as unset again.
  if (!slot) throw std::runtime_error("not initialized.");
  return slot;
}

template <class T>
void set(std::shared_ptr<T>& slot, std::shared_ptr<T> db) {
  // Declared outside the inner scope so that it outlives the lock.
  std::shared_ptr<T> previous;
  {
    std::lock_guard lock(g_dbSlotsMutex);
    previous = std::exchange(slot, std::move(db));
  }
  // `previous` may be the last holder: it closes here, outside the lock.
}

}  // namespace

std::shared_ptr<MemoryDb> memoryDb() { return get(g_memoryDb); }
std::shared_ptr<ServicesDb> serviceDb() { return get(g_servicesDb); }
std::shared_ptr<PersonalizeDb> personalizeDb() { return get(g_personalizeDb); }

void setMemoryDb(std::shared_ptr<MemoryDb> db) { set(g_memoryDb, std::move(db)); }
void setServiceDb(std::shared_ptr<ServicesDb> db) { set(g_servicesDb, std::move(db)); }
void setPersonalizeDb(std::shared_ptr<PersonalizeDb> db) { set(g_personalizeDb, std::move(db)); }

}  // namespace zw::db
