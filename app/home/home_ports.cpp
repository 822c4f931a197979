/*
 * Looks up the ports wired for a widget; with none wired, callers get a default HomePorts, and the
 * password prompt falls back to the shared password sheet.
 */
#include "home/home_ports.h"

#include "frame/widget/ports.h"
#include "sheets/sheets.h"

namespace zw::home {

HomePorts HomePorts::of(const QWidget* from) {
  const std::shared_ptr<HomePorts> wired = frame::findPort<HomePorts>(from);
  return wired ? *wired : HomePorts();
}

HomePorts::PasswordPrompt HomePorts::passwordPromptOf(const QWidget* from) {
  if (PasswordPrompt prompt = of(from).passwordPrompt) return prompt;
  return [] { return sheets::askPassword(sheets::PasswordSheetOptions()); };
}

}  // namespace zw::home
