// Starts a program under the X display of $DISPLAY and reports how long it
// took until its window titled TITLE was mapped and until the program first
// drew into it, then its resident memory a few seconds later, and ends it:
//
//   zw_window_timer TITLE [--settle SECONDS] [--smaps] -- PROGRAM [ARGS...]
//
// prints "first_window_ms N", "first_paint_ms N" and "rss_kb N", and with
// --smaps that memory by what it holds ("rss_heap_kb N", "rss_gl_driver_kb
// N", ...); exits 1 when no such window is drawn into within 60 s. With ZW_START_TRACE set, the
// program gets in it the moment it was started (CLOCK_MONOTONIC, in milliseconds).
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return a;
}

std::string title(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
  auto* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 256), nullptr);
  if (!reply) return {};
  std::string text(static_cast<const char*>(xcb_get_property_value(reply)),
                   xcb_get_property_value_length(reply));
  std::free(reply);
  return text;
}

long rssKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// What a mapping of /proc/<pid>/smaps holds, by its path.
std::string kindOf(const std::string& path, const std::string& program) {
  if (path.empty() || path == "[heap]" || contains(path, "[anon")) return "heap";
  if (path == "[stack]") return "stack";
  if (path[0] == '[') return "kernel";
  if (contains(path, ".ttf") || contains(path, ".otf") || contains(path, ".ttc") ||
      contains(path, "fontconfig")) {
    return "fonts";
  }
  if (contains(path, "/dri/") || contains(path, "libGL") || contains(path, "libEGL") ||
      contains(path, "libgallium") || contains(path, "libLLVM") || contains(path, "libglapi") ||
      contains(path, "libdrm") || contains(path, "libvulkan") || contains(path, "/memfd:")) {
    return "gl_driver";
  }
  if (contains(path, "libQt6")) return "qt_libraries";
  if (path == program) return "program";
  if (contains(path, ".so")) return "other_libraries";
  return "other_files";
}

// Resident memory by kind, from the mappings' "Rss:" lines.
std::map<std::string, long> rssByKind(pid_t pid) {
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  char program[4096] = {};
  const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
  const ssize_t n = readlink(exe.c_str(), program, sizeof program - 1);
  const std::string programPath = n > 0 ? std::string(program, static_cast<size_t>(n)) : "";
  std::map<std::string, long> kb;
  std::string line;
  std::string kind;
  while (std::getline(smaps, line)) {
    if (line.rfind("Rss:", 0) == 0) {
      kb[kind] += std::strtol(line.c_str() + 4, nullptr, 10);
      continue;
    }
    // A mapping's header: address range, permissions, offset, device, inode
    // and, for a file, its path.
    const size_t dash = line.find('-');
    if (dash == std::string::npos || dash == 0 || line.find(':') < dash) continue;
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, path;
    fields >> range >> perms >> offset >> device >> inode;
    std::getline(fields >> std::ws, path);
    kind = kindOf(path, programPath);
  }
  return kb;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int settle = 3;
  bool smaps = false;
  size_t dash = 0;
  while (dash < args.size() && args[dash] != "--") ++dash;
  if (dash == 0 || dash + 1 >= args.size()) {
    std::fprintf(stderr, "usage: zw_window_timer TITLE [--settle SECONDS] [--smaps] -- PROGRAM [ARGS...]\n");
    return 2;
  }
  const std::string wanted = args[0];
  for (size_t i = 1; i < dash; ++i) {
    if (args[i] == "--settle" && i + 1 < dash) settle = std::atoi(args[i + 1].c_str());
    if (args[i] == "--smaps") smaps = true;
  }

  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "zw_window_timer: no X display\n");
    return 1;
  }
  // A window's first drawing is seen through the DAMAGE extension: a mapped
  // window is not yet a painted one, and a program may map its window long
  // before it has anything to show in it.
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
  if (damage == nullptr || !damage->present) {
    std::fprintf(stderr, "zw_window_timer: the X display has no DAMAGE extension\n");
    return 1;
  }
  std::free(xcb_damage_query_version_reply(
      c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
  const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
  xcb_flush(c);
  const auto titled = [&](xcb_window_t window) {
    return title(c, window, netName, utf8) == wanted ||
           title(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == wanted;
  };

  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // A program that traces its start counts from here.
    if (std::getenv("ZW_START_TRACE") != nullptr) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      const std::string ms = std::to_string(static_cast<double>(now.tv_sec) * 1e3 +
                                            static_cast<double>(now.tv_nsec) / 1e6);
      setenv("ZW_START_TRACE", ms.c_str(), 1);
    }
    std::vector<char*> command;
    for (size_t i = dash + 1; i < args.size(); ++i) command.push_back(args[i].data());
    command.push_back(nullptr);
    execvp(command[0], command.data());
    _exit(127);
  }

  const auto sinceStart = [&] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  std::optional<double> firstWindowMs;
  std::optional<double> firstPaintMs;
  xcb_window_t shown = XCB_WINDOW_NONE;
  // When each top-level window was first drawn into: every one is watched
  // from its creation, before its program can draw into it, and the titled
  // one's drawing may be told before its mapping is.
  std::map<xcb_window_t, double> drawnAt;
  const auto deadline = start + std::chrono::seconds(60);
  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  while (!firstPaintMs && Clock::now() < deadline) {
    // Every question to the display is asked inside this loop: its reply
    // may bring events along, which only xcb_poll_for_event hands out (the
    // socket is already drained of them).
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      const uint8_t type = event->response_type & 0x7f;
      if (type == XCB_CREATE_NOTIFY) {
        const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
        xcb_damage_create(c, xcb_generate_id(c), created->window,
                          XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(c);
      } else if (type == XCB_MAP_NOTIFY) {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (!firstWindowMs && titled(map->window)) {
          firstWindowMs = sinceStart();
          shown = map->window;
          if (const auto drawn = drawnAt.find(shown); drawn != drawnAt.end()) {
            firstPaintMs = std::max(drawn->second, *firstWindowMs);
          }
        }
      } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
        // Told once per window: its damage is never repaired.
        const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        if (drawn->drawable == shown) {
          firstPaintMs = sinceStart();
        } else {
          drawnAt.emplace(drawn->drawable, sinceStart());
        }
      }
      std::free(event);
    }
    if (!firstPaintMs) poll(&fd, 1, 50);
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) break;
  }
  if (!firstPaintMs) {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    std::fprintf(stderr, "zw_window_timer: no window titled %s was drawn into\n", wanted.c_str());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::seconds(settle));
  std::printf("first_window_ms %.1f\nfirst_paint_ms %.1f\nrss_kb %ld\n", *firstWindowMs,
              *firstPaintMs, rssKb(child));
  if (smaps) {
    for (const auto& [kind, kb] : rssByKind(child)) std::printf("rss_%s_kb %ld\n", kind.c_str(), kb);
  }
  std::fflush(stdout);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  xcb_disconnect(c);
  return 0;
}
