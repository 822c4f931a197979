#pragma once

#include <QLocale>
#include <QMap>
#include <QString>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zw::frame {

// A translation file that is not a JSON object of texts.
class TranslationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The texts of the screens, one JSON object per locale under
// "resources/languages" of the asset folder: English ("en.json", also the
// fallback) and Korean for Korea ("ko-KR.json"). A key missing from the
// current locale shows its English text; a key missing from both shows the
// key itself and is logged once. Thread-safe.
class Translations {
 public:
  static constexpr std::string_view kEnglish = "en";
  static constexpr std::string_view kKorean = "ko-KR";
  static constexpr std::string_view kFolder = "resources/languages";

  // Reads both files from the asset folder and selects the locale of the
  // device. Throws AssetError or TranslationError; the texts loaded before
  // stay then.
  static void initialize();
  // The same from another folder, for the given device locale ("ko_KR").
  static void initialize(const std::filesystem::path& folder, std::string_view formedLocale);

  // The locale a device locale ("ko_KR", "en_US") is shown in: Korean for
  // any Korean locale, English for everything else.
  static std::string_view localeFor(std::string_view formedLocale);
  static void setLocale(std::string_view locale);
  static std::string locale();
  // The current locale as Qt writes numbers and dates in it ("ko_KR").
  static QLocale qtLocale();
  // Puts Qt's own texts (its file dialog, an edit's menu) into the current
  // locale, from the translations of Qt that Debian installs; English where
  // they are missing. On the GUI thread, after the locale is set.
  static void applyToQt();

  // The text of `key` in the current locale.
  static QString text(std::string_view key);
  // Keys of a parsed translation file, for checks.
  static std::vector<std::string> keysOf(const std::filesystem::path& file);
};

// The one call through which code shows a translated text:
//   label->setText(tr_("wallet_send_title"));
// Keep the key a literal where the key is fixed, so that the check that every
// key exists in both files can find it.
QString tr_(std::string_view key);
// With placeholders: every "{name}" of the text is replaced by its value,
// in one pass (a value is not searched for placeholders); a "{name}" with
// no value stays as it is.
//   tr_("update_available_message", {{"old_version", installed}, {"new_version", store}})
QString tr_(std::string_view key,
            std::initializer_list<std::pair<std::string_view, QString>> values);
// The same with the values a flow reported (bridge::KeyedText).
QString tr_(std::string_view key, const QMap<QString, QString>& values);

}  // namespace zw::frame
