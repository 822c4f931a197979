// Saves a picture of the whole X screen ($DISPLAY), for the screenshots and
// the smoke test, which run the program under a virtual display:
//
//   zw_screengrab OUT.png [--window TITLE]
//
// With --window, only the top-level window of that title is saved (waiting
// up to 10 s for it to appear). Exits 1 when nothing could be saved.
#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

// The top-level window whose WM_NAME or _NET_WM_NAME is `title`.
std::optional<xcb_window_t> findWindow(xcb_connection_t* c, xcb_window_t root,
                                       const std::string& title) {
  const auto atom = [c](const char* name) {
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
  };
  const xcb_atom_t netName = atom("_NET_WM_NAME");
  const xcb_atom_t utf8 = atom("UTF8_STRING");
  auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) return std::nullopt;
  std::optional<xcb_window_t> found;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
    for (const auto& [property, type] :
         {std::pair{netName, utf8},
          std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
      auto* reply = xcb_get_property_reply(
          c, xcb_get_property(c, 0, children[i], property, type, 0, 256), nullptr);
      if (reply) {
        const std::string name(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        if (name == title) {
          found = children[i];
          break;
        }
      }
    }
  }
  std::free(tree);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: zw_screengrab OUT.png [--window TITLE]\n");
    return 2;
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 1;
  WId target = 0;
  const int at = static_cast<int>(args.indexOf(QStringLiteral("--window")));
  if (at > 0 && at + 1 < args.size()) {
    auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = native ? native->connection() : nullptr;
    if (!c) return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    QElapsedTimer waited;
    waited.start();
    std::optional<xcb_window_t> window;
    while (!(window = findWindow(c, root, args[at + 1].toStdString())) &&
           waited.elapsed() < 10000) {
      QThread::msleep(100);
    }
    if (!window) {
      std::fprintf(stderr, "zw_screengrab: no window titled %s\n", qPrintable(args[at + 1]));
      return 1;
    }
    target = *window;
  }
  const QPixmap picture = screen->grabWindow(target);
  if (picture.isNull() || !picture.save(args.first(), "PNG")) return 1;
  return 0;
}
