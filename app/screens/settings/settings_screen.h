#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frame/widget/feedback.h"
#include "screens/settings/settings_controller.h"

namespace zw::settings {

// The route "/settings": a header with the title and a close button (the
// route ends with "onClose"), and the sections of SettingsController drawn
// as tiles. Rebuilt whenever the controller's state changes.
class SettingsScreen : public QWidget {
  Q_OBJECT

 public:
  // Without ports, the window's own (PIN pads and questions as overlays on
  // the screen's navigator).
  explicit SettingsScreen(std::shared_ptr<SettingsPorts> ports = nullptr,
                          QWidget* parent = nullptr);

  SettingsController& controller() { return *controller_; }
  // The switch or tile of `objectName`, for tests.
  QWidget* tile(const QString& objectName) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();
  void showMessage(const QString& key, SettingsController::MessageKind kind, const QString& detail,
                   const QMap<QString, QString>& values);
  void addSection(const QString& title);
  QWidget* addTile(const QString& name, const QString& title, const QString& subtitle,
                   std::function<void()> onTap);
  QCheckBox* addSwitchTile(const QString& name, const QString& title, const QString& subtitle,
                           bool on, std::function<void(bool)> onChange,
                           const QString& offLabel = QString(), const QString& onLabel = QString());
  void addDatabaseViewerTiles();
  // The document at `url` in the document page, titled with `titleKey`'s text.
  void openDocument(const std::string& url, const char* titleKey);
  void openLicenses();

  SettingsController* controller_;
  QLabel* title_;
  QToolButton* close_;
  QScrollArea* scroll_;
  QWidget* list_ = nullptr;
  // The name of the control the keyboard was on when the list was last
  // drawn anew, until the control is back and enabled.
  QString keepFocus_;
  QVBoxLayout* listLayout_ = nullptr;
  // A step of a keystore file flow at work.
  frame::ProgressScope progress_;
};

}  // namespace zw::settings
