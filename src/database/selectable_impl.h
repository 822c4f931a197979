/*
 * Runs a named read and turns its rows into values, once or on every run of a watch. A watch job
 * selects and maps the rows, shapes them into the delivered type and hands the outcome to the
 * subscriber's executor. One gate is entered twice: around the read and again around the callback.
 */
#pragma once

// Member templates of Selectable that need the complete Database.

#include "database/database.h"

namespace zw::db {

template <class T>
std::vector<T> Selectable<T>::mapAll(const Query& query, const Mapper& mapper, Database& db) {
  std::vector<ResultRow> rows = db.select(query);
  std::vector<T> out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back(mapper(row));
  return out;
}

template <class T>
template <class R>
Subscription Selectable<T>::watchAs(Executor executor, std::function<R(std::vector<T>)> shape,
                                    std::function<void(const R&)> onData,
                                    ErrorHandler onError) const {
  auto gate = std::make_shared<DeliveryGate>();
  Database* db = db_;
  // The job holds its own copies of the query and mapper, so the Selectable may be a temporary;
  // the database is a raw pointer and must outlive the runs.
  auto job = [db, query = query_, mapper = mapper_, shape = std::move(shape),
              executor = std::move(executor), onData = std::move(onData),
              onError = std::move(onError), gate] {
    // Through the gate, so that once the subscription has ended the
    // subscriber's executor is not called either.
    gate->run([&] {
      std::shared_ptr<const R> result;
      std::exception_ptr error;
      try {
        result = std::make_shared<const R>(shape(mapAll(query, mapper, *db)));
      } catch (...) {
        // Errors from the select, the mapper or the shape all land here: two rows under
        // watchSingle give a RowCountError for onError, or silence without a handler.
        error = std::current_exception();
      }
      executor([gate, onData, onError, result, error] {
        // The executor may run this later, when the subscription has already ended, hence the
        // second pass through the gate.
        gate->run([&] {
          if (!error) {
            onData(*result);
          } else if (onError) {
            onError(error);
          }
        });
      });
    });
  };
  return db_->watch(query_.readsTables, std::move(job), std::move(gate));
}

}  // namespace zw::db
