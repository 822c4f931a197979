#pragma once

#include <QApplication>
#include <QStringList>
#include <optional>
#include <ostream>

namespace zw::shell {

// Answers "--help" (or "-h") and "--version" given as the first argument,
// writing to `out`, and gives the exit code; nothing for any other command
// line, which the wallet itself takes. Read before Qt starts, so that a
// question about the program needs no display and opens no wallet.
std::optional<int> answerOwnOptions(int argc, const char* const* argv, std::ostream& out);

// The program: the look, the window with its routes, the start-up with the
// single-instance guard, then the first route. Returns the exit code.
int runApplication(QApplication& app);

}  // namespace zw::shell
