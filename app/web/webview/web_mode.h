#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QUrl>
#include <optional>

class QWidget;

namespace zw::web {

// How this build shows web pages. SystemBrowser (the desktop default) opens
// every page in the system browser and runs none inside the wallet;
// Embedded runs the wallet's own pages in its embedded view and in-app
// browser, wherever a screen opens a page (frame::webPageLaunch). The build
// option ZW_EMBEDDED_WEB chooses the program's mode; both are always built,
// and tests switch between them.
enum class WebMode { SystemBrowser, Embedded };

WebMode webMode();
void setWebMode(WebMode mode);

// Opens a web page for the person, for the window `from` shows in. Embedded: the wallet's own pages in the
// in-app browser, pushed on the navigator (completes when it is closed,
// with true); any other page in the system browser. SystemBrowser: the
// system browser. The answer of the system browser otherwise: true when the
// page was handed to it; false for an absent address.
QCoro::Task<bool> openWebPage(const QWidget* from, std::optional<QString> url);

// Whether the mode shows `url` inside the wallet: Embedded and one of the
// wallet's own pages (WebPolicy).
bool showsInWallet(const QUrl& url);

// Makes frame::webPageLaunch, which every screen of `window` opens its pages
// with, show the pages that showsInWallet() takes in the in-app browser.
void installInAppPages(QWidget& window);

}  // namespace zw::web
