#pragma once

#include <QApplication>
#include <QStringList>

namespace zw::shell {

// The program: the look, the window with its routes, the start-up with the
// single-instance guard, then the first route. Returns the exit code.
int runApplication(QApplication& app);

}  // namespace zw::shell
