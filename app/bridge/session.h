#pragma once

#include <QObject>

#include "database/watch.h"

namespace zw::bridge {

// The application's session: announces, on the GUI thread, every
// configuration reset that replaces the database objects (start-up,
// network switch, new keystore), as the core reports it. A watch on a
// replaced object delivers nothing more, so whatever watches a database
// subscribes again on configurationReset().
class Session : public QObject {
  Q_OBJECT

 public:
  // Created on first use, from the GUI thread, before the first reset it
  // is to hear of.
  static Session& instance();

 signals:
  void configurationReset();

 private:
  Session();

  db::Subscription coreReset_;
};

}  // namespace zw::bridge
