#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <chrono>
#include <vector>

#include "common/secure_memory.h"

namespace zw::frame {

// The PIN pad of the screen lock: a title, one mark per digit of the PIN,
// a message line, and the keys 0 to 9 with a delete key. The keyboard's
// digits and Backspace work as well. When as many digits as the PIN
// has are typed, it hands them over (entered, then takeEntered) and starts
// again empty. The digits live only in wiped buffers.
class PinPad : public QWidget {
  Q_OBJECT

 public:
  PinPad(QString title, int length, QWidget* parent = nullptr);

  void setLength(int length);
  int length() const { return length_; }
  int typedCount() const { return static_cast<int>(typed_.size()); }
  // The PIN just entered, once (in the slot of entered()).
  SecretBuffer takeEntered() { return std::move(entered_); }
  // Keys off while a PIN is checked or a wait runs.
  void setBusy(bool busy);
  // A wait after wrong PINs: the keys off and the seconds `left` under the
  // marks ("Try again in 3 s."), as every pad that counts PINs shows it.
  void showWait(std::chrono::milliseconds left);
  void setTitle(const QString& title);
  QString title() const { return title_->text(); }
  void setMessage(const QString& message);
  QString message() const { return message_->text(); }
  // A short sign that the PIN was wrong.
  void shake();

  // Types one key: a digit, or "back" to delete the last one.
  void press(const QString& key);
  // Types a keyboard key the pad has (a digit, Backspace), taking the
  // keyboard back, and says whether it was one; what holds the pad hands it
  // the keys its other controls leave.
  bool typeKey(const QKeyEvent& event);

 signals:
  void entered();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void refreshMarks();

  QLabel* title_;
  QWidget* marks_;
  QLabel* message_;
  std::vector<QPushButton*> keys_;
  QToolButton* back_;
  SecretBuffer typed_;
  SecretBuffer entered_;
  int length_;
  bool busy_ = false;
};

}  // namespace zw::frame
