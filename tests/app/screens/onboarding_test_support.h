#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/app_test_support.h"
#include "support/wallet_app.h"
#include "frame/widget/navigator.h"

namespace zw::screens::test {

// A notice on the local test network (its picture too), so nothing leaves
// the machine when the pop-up shows it.
inline nlohmann::json localNotice(testnet::LocalTestNetwork& network, const std::string& title,
                                  const std::string& linkType, const std::string& linkPath) {
  return {{"link_Path", linkPath},
          {"contents", "<p>Hello<br>there</p>"},
          {"image_url", network.network().url("/notice.png")},
          {"create_dt", "2026-12-01 10:00:00"},
          {"title", title},
          {"seq", "1"},
          {"link_Type", linkType}};
}

inline void setNotices(apptest::WalletApp& app, nlohmann::json popups) {
  nlohmann::json reply = testnet::AppService::defaultInitReply();
  reply["pupup"] = std::move(popups);
  app.network().appService().setInitReply(reply);
}

// The top route's widget of type T, or nullptr.
template <class T>
T* top(apptest::WalletApp& app) {
  return qobject_cast<T*>(app.navigator().currentWidget());
}

template <class T>
T* find(apptest::WalletApp& app, const QString& name) {
  QWidget* current = app.navigator().currentWidget();
  if (!current) return nullptr;
  if (auto* self = qobject_cast<T*>(current); self && current->objectName() == name) return self;
  return current->findChild<T*>(name);
}

inline void click(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
  // A check box takes clicks on its box and its label, not on the rest of
  // a row it is stretched across.
  const QPoint at =
      qobject_cast<QCheckBox*>(widget) ? QPoint(8, widget->height() / 2) : widget->rect().center();
  QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

}  // namespace zw::screens::test
