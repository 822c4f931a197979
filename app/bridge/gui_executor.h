#pragma once

#include <QObject>

#include "database/watch.h"

namespace zw::bridge {

// The executor a screen hands to a watched query: each result is posted to
// `context`'s thread and run there, in order. A delivery still queued when
// `context` is destroyed is dropped with it. Keep the db::Subscription as a
// member of `context` (or of something it owns), declared after whatever the
// callback touches: it then ends before those members go, and ending it
// waits for a delivery being handed over.
db::Executor guiExecutor(QObject* context);

}  // namespace zw::bridge
