#pragma once

#include <sys/types.h>

#include <string>

namespace zw::apptest {

// A virtual X display of the test's own: Xvfb on a free display number
// (the server picks it, -displayfd), started when made and stopped when
// destroyed. Throws std::runtime_error when Xvfb cannot be started, so a
// test that needs a display fails rather than skips.
class XvfbDisplay {
 public:
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // ":<number>", for DISPLAY.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace zw::apptest
