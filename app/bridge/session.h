#pragma once

#include <QObject>

namespace zw::bridge {

// The application's session: announces every completed configuration reset
// (start-up, network switch, new keystore). A reset replaces the database
// objects, so whatever watches a database subscribes again on
// configurationReset().
class Session : public QObject {
  Q_OBJECT

 public:
  // Created on first use; use it from the GUI thread.
  static Session& instance();

  // Called by the configuration reset once all its steps have run.
  void announceConfigurationReset();

 signals:
  void configurationReset();

 private:
  Session() = default;
};

}  // namespace zw::bridge
