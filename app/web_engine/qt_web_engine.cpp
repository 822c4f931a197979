/*
 * Makes the engine's views and gives each one the profile of its storage folder, so views with the
 * same storagePath share cookies, stored data and cache. A profile is made at the first view that
 * asks for it, and stays in the map as a child of the engine object.
 */
#include "web_engine/qt_web_engine.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "web_engine/engine_web_view.h"

namespace zw::web {

QWebEngineProfile* QtWebEngine::profileFor(const QString& storagePath) {
  if (auto it = profiles_.find(storagePath); it != profiles_.end()) return *it;
  QWebEngineProfile* profile = nullptr;
  if (storagePath.isEmpty()) {
    // Without a storage name Qt makes the profile off the record, so it writes nothing to disk.
    profile = new QWebEngineProfile(this);
  } else {
    profile = new QWebEngineProfile(QStringLiteral("zorwallet"), this);
    profile->setPersistentStoragePath(storagePath);
    profile->setCachePath(storagePath + QStringLiteral("/cache"));
  }
  // Downloads are not offered: a page of the wallet has nothing to save.
  connect(profile, &QWebEngineProfile::downloadRequested, profile,
          [](QWebEngineDownloadRequest* download) { download->cancel(); });
  profiles_.insert(storagePath, profile);
  return profile;
}

EngineView* QtWebEngine::createView(QWidget* parent, const EngineSettings& settings,
                                    EngineCallbacks callbacks) {
  return new EngineWebView(parent, profileFor(settings.storagePath), settings,
                           std::move(callbacks));
}

}  // namespace zw::web
