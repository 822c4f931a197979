/*
 * Describes one row of the session table as a plain record. The list in fields() drives the
 * inherited reading, writing, JSON, text and hash, so a new member takes part in them only once it
 * is listed there.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "database/row.h"

namespace zw::db {

// A partner service's session; timestamp is the end of its validity.
struct SessionData : RowBase<SessionData> {
  std::string sessionId;
  // From here on the members are optional: a NULL column reads as nullopt, and toColumns(true)
  // leaves an empty one out of the write.
  std::optional<std::string> pubHash;
  std::optional<std::string> zorId;
  std::optional<std::string> token;
  std::optional<std::string> serviceZorId;
  std::optional<std::string> scopeUrl;
  // Stored in whole seconds, so a time ending in .750 reads back as .000 and the record no longer
  // equals the one written.
  std::optional<DateTime> timestamp;

  // RowBase::fromData starts from an empty row and then fills it field by field, which needs this
  // constructor.
  SessionData() = default;
  SessionData(std::string sessionId, std::optional<std::string> pubHash,
              std::optional<std::string> zorId, std::optional<std::string> token,
              std::optional<std::string> serviceZorId, std::optional<std::string> scopeUrl,
              std::optional<DateTime> timestamp)
      : sessionId(std::move(sessionId)),
        pubHash(std::move(pubHash)),
        zorId(std::move(zorId)),
        token(std::move(token)),
        serviceZorId(std::move(serviceZorId)),
        scopeUrl(std::move(scopeUrl)),
        timestamp(timestamp) {}

  static constexpr const char* kRowClass = "SessionData";
  static constexpr const char* kTableName = "session";
  static std::vector<std::string> tableConstraints() { return {"PRIMARY KEY(session_id)"}; }
  // An empty constraint goes with an optional member and NOT NULL with a plain one; the table
  // checks this match when constructed.
  static constexpr auto fields() {
    return std::make_tuple(
        Field{"session_id", "sessionId", &SessionData::sessionId, "NOT NULL"},
        Field{"pub_hash", "pubHash", &SessionData::pubHash, ""},
        Field{"zor_id", "zorId", &SessionData::zorId, ""},
        Field{"token", "token", &SessionData::token, ""},
        Field{"service_zor_id", "serviceZorId", &SessionData::serviceZorId, ""},
        Field{"scope_url", "scopeUrl", &SessionData::scopeUrl, ""},
        Field{"timestamp", "timestamp", &SessionData::timestamp, ""});
  }
  bool operator==(const SessionData&) const = default;
};

}  // namespace zw::db
