#pragma once

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "frame/widget/completion.h"

namespace zw::frame {

// What a route or a sheet ends with: a value, or nothing (closed, replaced,
// removed).
using RouteResult = std::optional<QVariant>;
// Makes a route's screen. Screens take no arguments: they read what they
// need themselves.
using RouteBuilder = std::function<QWidget*()>;
// Route name ("/wallet_main") to builder.
using RouteTable = std::map<QString, RouteBuilder>;

// A route name outside the table: there is no fallback route.
class UnknownRouteError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The application's stack of routes. A page fills the navigator and hides
// the pages below it; an overlay (a bottom sheet, see SheetHost) sits above
// the top page and leaves it visible. Each push resolves with the value its
// route ends with, so a flow reads top to bottom:
//
//   const RouteResult picked = co_await navigator->push("/coin_list_edit");
//   if (!self) co_return;  // the screen went away meanwhile
//
// A route removed in any other way (replaced, popUntil, reset, the
// navigator destroyed) resolves with nothing. Removed widgets are deleted
// later, so a route may pop itself from its own click handler.
//
// Enter on a page presses the enabled button that holds the keyboard's
// focus, once, as it does in a sheet (Qt leaves that to Space outside a
// dialog). Only the top page's, and only while nothing covers it: with a
// sheet or pop-up open, or a masked progress overlay up, Enter presses
// nothing beneath. A widget that uses Enter itself (a field, a list, a card)
// keeps it. Every navigator also makes a held Enter act once
// (dropHeldEnterRepeats).
//
// The keyboard stays in the top sheet or pop-up while one is open: Tab from
// its last control goes to its first and Shift+Tab the other way round, and
// focus that lands beneath it by any other way (a screen focusing its own
// field when its work ends, Tab from a layer outside the navigator) is taken
// back into it, so Space can never press a page's button under a sheet. When
// it ends, the keyboard goes back to where it was before it opened. GUI
// thread.
class Navigator : public QWidget {
  Q_OBJECT

 public:
  explicit Navigator(RouteTable routes, QWidget* parent = nullptr);
  ~Navigator() override;

  // The navigator `widget` sits in, else the application's (appGlobalKey).
  static Navigator* of(const QWidget* widget);

  bool hasRoute(const QString& name) const { return routes_.count(name) != 0; }

  // Builds the named route and shows it on top. Throws UnknownRouteError
  // (before anything changes) for a name outside the table.
  QCoro::Task<RouteResult> push(const QString& name);
  // A page made by the caller (one that takes arguments); the navigator
  // owns it from now on. `name` is what routeNames() reports for it.
  QCoro::Task<RouteResult> pushPage(QWidget* page, const QString& name);
  // An overlay above the top page (SheetHost builds them); owned from now on.
  QCoro::Task<RouteResult> pushOverlay(QWidget* overlay, const QString& name);
  // Shows the named route in place of the top one, whose push resolves with
  // `result`; resolves with the new route's value.
  QCoro::Task<RouteResult> replace(const QString& name, RouteResult result = std::nullopt);

  // Ends the top route with `result`. The first route is never popped:
  // false then (and when the stack is empty).
  bool pop(RouteResult result = std::nullopt);
  // Ends the route whose widget is or holds `inside`, wherever it is in the
  // stack; false when it is none of them.
  bool finish(const QWidget* inside, RouteResult result = std::nullopt);
  // Pops until the top route is `name` (or the stack has one route left).
  void popUntil(const QString& name);
  void popUntil(const std::function<bool(const QString& name)>& isTarget);
  // Ends every route and shows the named one alone. Throws UnknownRouteError
  // (before anything changes) for a name outside the table.
  void reset(const QString& name);

  // Bottom first, overlays included.
  QStringList routeNames() const;
  QString currentName() const;
  // The top route's widget (a page or an overlay); nullptr when empty.
  QWidget* currentWidget() const;
  // The topmost page: what shows beneath any overlays.
  QWidget* currentPage() const;

 signals:
  // After every change of the stack, with the top route's name.
  void routeChanged(const QString& top);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Every Tab and Shift+Tab in a route climbs to here (and so do the moves
  // Qt makes when the focused widget is hidden or turned off).
  bool focusNextPrevChild(bool next) override;

 private:
  struct Entry {
    QString name;
    QPointer<QWidget> widget;
    bool overlay = false;
    std::shared_ptr<Completion<RouteResult>> done;
    // Where the keyboard was when this entry opened: it goes back there when
    // the entry ends, not to the first control of the screen beneath.
    QPointer<QWidget> returnFocus;
    // Its name: a screen that rebuilt its controls meanwhile (the settings
    // after a change) has the same control again under the same name.
    QString returnFocusName;
  };

  QWidget* build(const QString& name) const;
  std::shared_ptr<Completion<RouteResult>> add(QWidget* widget, const QString& name, bool overlay);
  void end(size_t index, RouteResult result);
  void relayout();
  // The top route's widget when it is an overlay, else nullptr.
  QWidget* topOverlay() const;
  void keepFocusInTopOverlay(QWidget* now);
  static QCoro::Task<RouteResult> waitFor(std::shared_ptr<Completion<RouteResult>> done);

  RouteTable routes_;
  std::vector<Entry> stack_;
  // Cut first thing on destruction: the children QWidget deletes after our
  // members are gone move the focus, and the watch must not read stack_.
  QMetaObject::Connection focusWatch_;
  // The ended top entry's `returnFocus`, until the next layout hands it on.
  QPointer<QWidget> returnFocus_;
  QString returnFocusName_;
};

// The application's navigator, registered by the main window. Every read
// logs "Global navigator state : " with it. nullptr before the window.
Navigator* appGlobalKey();
void setAppGlobalKey(Navigator* navigator);

}  // namespace zw::frame
