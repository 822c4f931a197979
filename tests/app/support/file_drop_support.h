#pragma once

#include <qcoro/qcorotask.h>

#include <QLabel>
#include <QString>
#include <QStringList>
#include <optional>

#include "frame/widget/file_drop_widget_window.h"
#include "frame/widget/navigator.h"

namespace zw::apptest {

// The system's file picker replaced: answers with `answer`, and remembers
// what it was asked and whether the screen lock was paused meanwhile.
class FakeFilePicker : public frame::FilePicker {
 public:
  QCoro::Task<std::optional<QString>> pickFile(QWidget* parent, QString title,
                                               QStringList extensions,
                                               QString directory) override;

  std::optional<QString> answer;
  int calls = 0;
  QString title;
  QStringList extensions;
  QString directory;
  bool lockPausedDuringPick = false;
};

// True while the screen lock is paused (the memory database's flag).
bool screenLockPaused();

// Drops the local files `paths` onto `target`, as a file manager does.
void dropFiles(QWidget* target, const QStringList& paths);

// A navigator on screen with one page, for flows that open sheets.
class SheetStage {
 public:
  SheetStage();
  ~SheetStage();
  frame::Navigator& navigator() { return navigator_; }
  // The file dialog of the top route, if it is one.
  frame::FileDropWidgetWindow* fileDialog();

 private:
  frame::Navigator navigator_;
};

}  // namespace zw::apptest
