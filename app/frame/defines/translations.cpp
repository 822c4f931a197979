/*
 * Keeps the English and Korean texts in one shared state object that is replaced whole and never
 * changed once published. Loading reads and parses both files before the swap, so a failure on
 * either leaves the former texts in use. A lookup copies the state pointer under the lock and
 * searches without it, so a reload or locale change at the same moment cannot disturb it. The tr_
 * functions with values take the text found this way and fill in its placeholders. Qt's own texts
 * follow the locale only when applyToQt is called again after a change.
 */
#include "frame/defines/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <QtGlobal>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "common/json_reader.h"
#include "common/locale_platform.h"
#include "common/utf8_text.h"
#include "network/config/asset_bundle.h"
#include "network/config/atomic_file.h"

namespace zw::frame {
namespace {

using Table = std::map<std::string, QString, std::less<>>;

// Starts with empty tables, so a lookup before the first load gives back its key. The locale is
// always one of the two constants, because install and setLocale map whatever they are given onto
// them.
struct State {
  Table english;
  Table korean;
  std::string locale{Translations::kEnglish};
};

std::mutex& stateMutex() {
  static std::mutex mutex;
  return mutex;
}

// Gives the shared pointer itself, not a copy: hold stateMutex for as long as the reference is
// used.
std::shared_ptr<const State>& currentState() {
  static std::shared_ptr<const State> state = std::make_shared<State>();
  return state;
}

// The copied pointer keeps its tables alive after the lock is released, even when a new state
// replaces them meanwhile.
std::shared_ptr<const State> snapshot() {
  std::lock_guard lock(stateMutex());
  return currentState();
}

// The name serves only the error messages; the caller passes the asset name or the path.
Table parseTable(const std::string& name, const std::string& text) {
  nlohmann::json doc;
  try {
    doc = json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw TranslationError(name + " is not JSON: " + e.what());
  }
  // An array or a bare number is valid JSON too, so parsing alone does not rule them out.
  if (!doc.is_object()) throw TranslationError(name + " is not a JSON object");
  Table table;
  for (const auto& [key, value] : doc.items()) {
    // One number or nested object among the values rejects the whole file, rather than quietly
    // losing that key.
    if (!value.is_string()) {
      throw TranslationError(name + ": the value of \"" + key + "\" is not a text");
    }
    table.emplace(key, QString::fromStdString(value.get<std::string>()));
  }
  return table;
}

std::string fileName(std::string_view locale) { return std::string(locale) + ".json"; }

std::string assetName(std::string_view locale) {
  // Appended in place: GCC 12's -Warray-bounds misreads a chain of
  // temporaries here in an optimised build.
  std::string name(Translations::kFolder);
  name += '/';
  name += fileName(locale);
  return name;
}

std::string readFile(const std::filesystem::path& path) {
  std::string text;
  if (!config::readWholeFile(path, text)) {
    throw config::AssetError("missing translation file " + path.string());
  }
  return text;
}

// The arguments are parsed before this body runs, and the new state is built before the lock is
// taken, so readers wait only for the exchange of the pointer.
void install(Table english, Table korean, std::string_view formedLocale) {
  auto next = std::make_shared<State>();
  next->english = std::move(english);
  next->korean = std::move(korean);
  next->locale = std::string(Translations::localeFor(formedLocale));
  std::lock_guard lock(stateMutex());
  currentState() = std::move(next);
}

// A missing key is a fault of the program; say so once per key.
void reportMissing(std::string_view key) {
  // Separate from the state's mutex, which text has already released when it reports a key.
  static std::mutex mutex;
  static std::set<std::string, std::less<>> reported;
  std::lock_guard lock(mutex);
  if (reported.find(key) != reported.end()) return;
  reported.emplace(key);
  // Escaped: a name a person gave is looked up as a key too.
  const std::string shown = Utf8Text::escaped(key);
  qWarning("translation missing: %s", shown.c_str());
}

}  // namespace

void Translations::initialize() {
  const std::string en = config::loadAssetString(assetName(kEnglish));
  const std::string ko = config::loadAssetString(assetName(kKorean));
  install(parseTable(assetName(kEnglish), en), parseTable(assetName(kKorean), ko),
          LocalePlatform::formedLocaleName());
}

void Translations::initialize(const std::filesystem::path& folder, std::string_view formedLocale) {
  const auto en = folder / fileName(kEnglish);
  const auto ko = folder / fileName(kKorean);
  install(parseTable(en.string(), readFile(en)), parseTable(ko.string(), readFile(ko)),
          formedLocale);
}

std::string_view Translations::localeFor(std::string_view formedLocale) {
  // "ko_KR" and "ko" give Korean. "kok_IN" begins with "kok", not "ko_", and gives English.
  return formedLocale.substr(0, 3) == "ko_" || formedLocale == "ko" ? kKorean : kEnglish;
}

// Takes the names of the constants, not a device locale: "ko_KR" is not equal to "ko-KR" and would
// select English. Pass a device locale through localeFor first.
void Translations::setLocale(std::string_view locale) {
  std::lock_guard lock(stateMutex());
  // The copy is made under the lock, so that tables installed by another thread cannot be
  // overwritten with older ones.
  auto next = std::make_shared<State>(*currentState());
  next->locale = std::string(locale == kKorean ? kKorean : kEnglish);
  currentState() = std::move(next);
}

std::string Translations::locale() { return snapshot()->locale; }

QLocale Translations::qtLocale() {
  // "ko-KR" becomes "ko_KR"; "en" has no hyphen and stays as it is.
  return QLocale(QString::fromStdString(locale()).replace(u'-', u'_'));
}

void Translations::applyToQt() {
  // The application owns the translator, and this pointer turns null when the application deletes
  // it, so a later call does not delete it twice.
  static QPointer<QTranslator> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // Done before the locale is looked at, so that a change from Korean to English takes the Korean
  // texts away.
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  if (locale() != kKorean) return;
  auto* translator = new QTranslator(app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QStringLiteral("qtbase_ko"), folder)) {
    qWarning("Qt's own Korean texts are not in %s: its dialogs and menus stay in English",
             qUtf8Printable(folder));
    delete translator;
    return;
  }
  installed = translator;
  QCoreApplication::installTranslator(translator);
}

QString Translations::text(std::string_view key) {
  const auto state = snapshot();
  // A key absent from the Korean table falls through to the English one.
  if (state->locale == kKorean) {
    if (auto it = state->korean.find(key); it != state->korean.end()) return it->second;
  }
  if (auto it = state->english.find(key); it != state->english.end()) return it->second;
  reportMissing(key);
  // The length is passed along because a string view need not end in a null character.
  return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

std::vector<std::string> Translations::keysOf(const std::filesystem::path& file) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : parseTable(file.string(), readFile(file))) keys.push_back(key);
  return keys;
}

QString tr_(std::string_view key) { return Translations::text(key); }

namespace {

// One pass over the text: a value is put in as it is, never read for
// placeholders of its own (a name or address holding "{count}").
template <class Lookup>
QString filled(const QString& text, const Lookup& valueOf) {
  // With "{a} of {b}", a = "{b}" and b = "7", the first round handles positions 0 to 2 and goes on
  // at 3, past the inserted value. The second handles 7 to 9, and the result is "{b} of 7".
  QString out;
  out.reserve(text.size());
  qsizetype from = 0;
  while (from < text.size()) {
    const qsizetype open = text.indexOf(QLatin1Char('{'), from);
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open + 1);
    // Without a complete pair of braces ahead, the rest, a lone "{" included, is copied unchanged
    // after the loop.
    if (close < 0) break;
    out += QStringView(text).mid(from, open - from);
    const QStringView name = QStringView(text).mid(open + 1, close - open - 1);
    if (const std::optional<QString> value = valueOf(name)) {
      out += *value;
    } else {
      out += QStringView(text).mid(open, close - open + 1);
    }
    from = close + 1;
  }
  out += QStringView(text).mid(from);
  return out;
}

}  // namespace

QString tr_(std::string_view key,
            std::initializer_list<std::pair<std::string_view, QString>> values) {
  return filled(Translations::text(key), [&](QStringView name) -> std::optional<QString> {
    // The first entry wins when a name is listed twice. Names are compared as Latin-1, so keep
    // them plain ASCII.
    const auto value = std::find_if(values.begin(), values.end(), [&](const auto& entry) {
      return name == QLatin1StringView(entry.first.data(), qsizetype(entry.first.size()));
    });
    if (value == values.end()) return std::nullopt;
    return value->second;
  });
}

QString tr_(std::string_view key, const QMap<QString, QString>& values) {
  return filled(Translations::text(key), [&](QStringView name) -> std::optional<QString> {
    const auto value = values.constFind(name.toString());
    if (value == values.constEnd()) return std::nullopt;
    return *value;
  });
}

}  // namespace zw::frame
