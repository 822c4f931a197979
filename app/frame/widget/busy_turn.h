#pragma once

#include <qcoro/qcorotask.h>

#include <QToolButton>

namespace zw::frame {

// Runs `work` while `button`'s icon turns: a refresh that waits on a slow
// network shows that it is under way. The button stays pressable (a second
// press joins or repeats the work), and its icon stands still again when
// the last work it turns for has ended, however it ended. A button deleted
// meanwhile is left alone. GUI thread.
QCoro::Task<void> turnWhile(QToolButton* button, QCoro::Task<void> work);

// Whether `button`'s icon turns now.
bool isTurning(const QToolButton* button);

}  // namespace zw::frame
