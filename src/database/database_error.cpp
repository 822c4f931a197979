/*
 * Joins the problems of a refused row into the one message text of its error.
 */
#include "database/database_error.h"

namespace zw::db {
namespace {

std::string join(const std::vector<std::string>& problems) {
  std::string text = "Invalid data: ";
  for (size_t i = 0; i < problems.size(); ++i) {
    if (i) text += "; ";
    text += problems[i];
  }
  return text;
}

}  // namespace

// The base is initialised before problems_, so join reads the list before it is moved away.
InvalidDataError::InvalidDataError(std::vector<std::string> problems)
    : DatabaseError(join(problems)), problems_(std::move(problems)) {}

}  // namespace zw::db
