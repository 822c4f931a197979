#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

namespace zw::settings {

// The licences of what the program uses beyond its own code. Above, the
// program itself: its logo, name, version with the system it runs on, and
// who makes it; below, one row per library or font, whose licence text shows
// under the list when the row is chosen. Esc or the close button go back.
class LicencesPage : public QWidget {
  Q_OBJECT

 public:
  // Who makes the program, as its package's copyright file names them.
  static constexpr const char* kLegalLine = "© 2026 Zorvane wallet developers";

  explicit LicencesPage(QWidget* parent = nullptr);

  // "0.1.0 (Linux)": the version, and the system in parentheses.
  static QString versionText();

  QListWidget* list() const { return list_; }
  QPlainTextEdit* text() const { return text_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void drawLook();

  QToolButton* close_;
  QLabel* logo_;
  QListWidget* list_;
  QPlainTextEdit* text_;
};

}  // namespace zw::settings
