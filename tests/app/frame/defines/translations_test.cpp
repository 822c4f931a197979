/*
 * Checks the two language files in the source tree and the code that loads them and looks texts
 * up. The first tests read en.json and ko-KR.json directly and compare them with each other and
 * with the keys found by scanning the sources under app/. The fixture's tests instead write small
 * files into a temporary folder and load those, to try fallback and refusal. The loaded texts and
 * the chosen locale are shared by the whole process, so tests that change them go back afterwards:
 * the fixture reloads the program's texts in TearDown, the others end in English.
 */
#include "frame/defines/translations.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QtGlobal>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "common/runtime_library.h"
#include "frame/defines/error_text.h"
#include "network/config/asset_bundle.h"
#include "support/app_test_support.h"
#include "testnet/hostile_input.h"

namespace zw::frame {
namespace {

namespace fs = std::filesystem;

// The keys that tr_("...") calls, and errors made with the key of their
// message (FlowError("..."), KeyedError("...")), name in `text`.
std::set<std::string> keysCalledIn(const QString& text) {
  // The lookbehind refuses a word character, a dot or a ">" before the name, so mytr_( and x.tr_(
  // are passed over while frame::tr_( counts. \s* also spans a line break after the bracket. Only
  // a literal first argument without a backslash is caught; a key put together at run time is not
  // seen. The raw string needs its own delimiter because the pattern itself holds a bracket
  // followed by a quote.
  static const QRegularExpression call(
      QStringLiteral(R"re((?<![\w.>])(?:tr_|FlowError|KeyedError)\(\s*"([^"\\]+)")re"));
  std::set<std::string> keys;
  auto matches = call.globalMatch(text);
  while (matches.hasNext()) keys.insert(matches.next().captured(1).toStdString());
  return keys;
}

// Throws when the file cannot be parsed or a value is not a string, so a damaged language file
// fails the calling test instead of passing as an empty or shorter map.
std::map<std::string, std::string> textsOf(const fs::path& file) {
  std::ifstream in(file);
  const auto doc = nlohmann::json::parse(in);
  std::map<std::string, std::string> texts;
  for (const auto& [key, value] : doc.items()) {
    texts[key] = value.get<std::string>();
  }
  return texts;
}

fs::path languages() { return apptest::sourceDir() / "resources/languages"; }

TEST(TranslationsTest, TheKeyScanFindsEachCallAndNothingElse) {
  const QString source = QStringLiteral(R"(
    label->setText(tr_("wallet_send_title"));
    auto t = tr_( "update_available_message", {{"old_version", a}});
    frame::tr_("copy");
    QObject::tr("not_ours");
    mytr_("not_ours_either");
    x.tr_("member_call");
    throw FlowError("deep_link_invalid");
    throw bridge::KeyedError( "error_file");
    throw MyFlowError("not_a_key");
  )");
  // Five of the nine calls count. QObject::tr lacks the underscore, mytr_ and MyFlowError have a
  // word character before the name looked for, and x.tr_ follows a dot.
  EXPECT_EQ(keysCalledIn(source),
            (std::set<std::string>{"wallet_send_title", "update_available_message", "copy",
                                   "deep_link_invalid", "error_file"}));
}

TEST(TranslationsTest, BothFilesHoldTheSameKeysEachWithAText) {
  const auto en = textsOf(languages() / "en.json");
  const auto ko = textsOf(languages() / "ko-KR.json");
  std::set<std::string> enKeys, koKeys;
  for (const auto& [key, text] : en) {
    enKeys.insert(key);
    EXPECT_FALSE(text.empty()) << "en.json: " << key;
  }
  for (const auto& [key, text] : ko) {
    koKeys.insert(key);
    EXPECT_FALSE(text.empty()) << "ko-KR.json: " << key;
  }
  std::vector<std::string> onlyEn, onlyKo;
  // set_difference needs both ranges sorted, which std::set gives. It runs once each way, so a
  // failure names the file that has the extra keys.
  std::set_difference(enKeys.begin(), enKeys.end(), koKeys.begin(), koKeys.end(),
                      std::back_inserter(onlyEn));
  std::set_difference(koKeys.begin(), koKeys.end(), enKeys.begin(), enKeys.end(),
                      std::back_inserter(onlyKo));
  EXPECT_TRUE(onlyEn.empty()) << "only in en.json: " << ::testing::PrintToString(onlyEn);
  EXPECT_TRUE(onlyKo.empty()) << "only in ko-KR.json: " << ::testing::PrintToString(onlyKo);
}

TEST(TranslationsTest, BothLanguagesCarryTheSamePlaceholders) {
  const auto en = textsOf(languages() / "en.json");
  const auto ko = textsOf(languages() / "ko-KR.json");
  // Takes lower-case letters and underscores between braces, so {old_version} is a placeholder and
  // {0} is not.
  static const QRegularExpression placeholder(QStringLiteral(R"(\{[a-z_]+\})"));
  auto placeholders = [](const std::string& text) {
    // A multiset counts repeats but ignores order: a text with {chain} twice differs from one with
    // it once, while the two languages may place the same names in a different word order.
    std::multiset<std::string> found;
    auto matches = placeholder.globalMatch(QString::fromStdString(text));
    while (matches.hasNext()) found.insert(matches.next().captured().toStdString());
    return found;
  };
  for (const auto& [key, text] : en) {
    const auto it = ko.find(key);
    // A key found in one file alone is reported by the test of equal keys, so it is not reported
    // here again.
    if (it == ko.end()) continue;
    EXPECT_EQ(placeholders(text), placeholders(it->second)) << key;
  }
}

TEST(TranslationsTest, EveryKeyTheCodeUsesIsInBothFiles) {
  const auto en = textsOf(languages() / "en.json");
  const auto ko = textsOf(languages() / "ko-KR.json");
  std::map<std::string, std::string> used;  // key -> first file naming it
  for (const auto& entry : fs::recursive_directory_iterator(apptest::sourceDir() / "app")) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const QString text = QString::fromStdString(apptest::readText(entry.path()));
    // emplace keeps the file already noted for a key, so a key used in several places is reported
    // once. The check goes one way: a text that no scanned call names is not reported.
    for (const auto& key : keysCalledIn(text)) used.emplace(key, entry.path().string());
  }
  // Without this, a wrong folder or a broken pattern would leave the map empty and the loop below
  // would pass without checking anything.
  ASSERT_FALSE(used.empty()) << "no tr_(\"...\") call found under app/";
  for (const auto& [key, file] : used) {
    EXPECT_TRUE(en.count(key)) << key << " (" << file << ") is missing from en.json";
    EXPECT_TRUE(ko.count(key)) << key << " (" << file << ") is missing from ko-KR.json";
  }
}

// Captures what Qt's warnings say.
class WarningCapture {
 public:
  // Qt has one message handler for the process; the one in place before is kept and put back by
  // the destructor.
  WarningCapture() { previous_ = qInstallMessageHandler(&WarningCapture::handle); }
  ~WarningCapture() { qInstallMessageHandler(previous_); }
  // The handler is a plain function without an object, so the lines are kept in a static list.
  // They outlive the capture, and a test must clear them before it counts. The message type is
  // ignored, so debug output would be listed too.
  static std::vector<std::string>& lines() {
    static std::vector<std::string> all;
    return all;
  }

 private:
  static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
    lines().push_back(message.toStdString());
  }
  QtMessageHandler previous_;
};

class TranslationsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    dir_ =
        fs::temp_directory_path() / ("zw-tr-" + std::to_string(QCoreApplication::applicationPid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    Translations::initialize();  // the program's own texts again
  }
  // Replaces any earlier file of that name. The stream is a temporary and closes at the end of the
  // statement, so the text is complete on disk before the next load.
  void write(const char* name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  fs::path dir_;
};

TEST_F(TranslationsFileTest, KoreanFallsBackToEnglishAndAMissingKeyShowsItselfLoggedOnce) {
  write("en.json", R"({"greeting": "Hello", "only_english": "English only"})");
  write("ko-KR.json", R"({"greeting": "안녕하세요"})");
  Translations::initialize(dir_, "ko_KR");
  EXPECT_EQ(Translations::locale(), "ko-KR");
  WarningCapture capture;
  WarningCapture::lines().clear();
  EXPECT_EQ(tr_("greeting"), QStringLiteral("안녕하세요"));
  EXPECT_EQ(tr_("only_english"), QStringLiteral("English only"));
  EXPECT_EQ(tr_("no_such_key_anywhere"), QStringLiteral("no_such_key_anywhere"));
  // Asked a second time on purpose: the key is shown again, but the list below holds one line for
  // it.
  EXPECT_EQ(tr_("no_such_key_anywhere"), QStringLiteral("no_such_key_anywhere"));
  // A name a person gave (the address book's) is looked up as a key too: its
  // control characters are written out, so it cannot forge a line.
  const QString forged = QStringLiteral("mine\r\x1b[2Jtranslation missing: x\n");
  EXPECT_EQ(tr_(forged.toStdString()), forged);
  EXPECT_EQ(
      WarningCapture::lines(),
      (std::vector<std::string>{"translation missing: no_such_key_anywhere",
                                R"(translation missing: mine\r\x1b[2Jtranslation missing: x\n)"}));

  // Both languages were loaded above, so changing the locale is enough to read English, with no
  // second initialize.
  Translations::setLocale(Translations::kEnglish);
  EXPECT_EQ(tr_("greeting"), QStringLiteral("Hello"));
}

TEST_F(TranslationsFileTest, ABrokenFileIsRefusedAndTheTextsLoadedBeforeStay) {
  write("en.json", R"({"greeting": "Hello"})");
  write("ko-KR.json", R"({"greeting": "안녕"})");
  Translations::initialize(dir_, "en_US");
  write("ko-KR.json", R"({"greeting": 5})");
  // The device is English, yet a bad Korean file is refused: both files are checked whichever
  // language is shown. The three bad texts are a value that is a number, a list instead of an
  // object, and JSON that is cut short.
  EXPECT_THROW(Translations::initialize(dir_, "en_US"), TranslationError);
  write("ko-KR.json", R"(["greeting"])");
  EXPECT_THROW(Translations::initialize(dir_, "en_US"), TranslationError);
  write("ko-KR.json", "{");
  EXPECT_THROW(Translations::initialize(dir_, "en_US"), TranslationError);
  fs::remove(dir_ / "ko-KR.json");
  // An absent file is reported as an asset error, not as a translation error.
  EXPECT_THROW(Translations::initialize(dir_, "en_US"), config::AssetError);
  // After four failed loads the first good one still answers, so a load must not drop the old
  // texts until both new files have been accepted.
  EXPECT_EQ(tr_("greeting"), QStringLiteral("Hello"));
}

TEST_F(TranslationsFileTest, HostileFilesAreRefusedWithTheTranslationError) {
  write("en.json", R"({"greeting": "Hello"})");
  write("ko-KR.json", R"({"greeting": "Hello"})");
  Translations::initialize(dir_, "en_US");
  for (const auto& c : testnet::hostileJsonTexts()) {
    SCOPED_TRACE(c.name);
    write("ko-KR.json", c.text);
    // none of them is an object of texts, however deep or large
    EXPECT_THROW(Translations::initialize(dir_, "en_US"), TranslationError);
    // Checked after each refusal, so a load that fails halfway and leaves the texts empty is
    // pinned to the input that caused it.
    EXPECT_EQ(tr_("greeting"), QStringLiteral("Hello"));
  }
}

TEST(TranslationsLocaleTest, KoreanDevicesReadKoreanEveryOtherEnglish) {
  // The language decides, not the region: ko_US reads Korean and en_KR reads English. Languages
  // without a file of their own, such as ja_JP, read English.
  const std::pair<const char*, std::string_view> cases[] = {
      {"ko_KR", Translations::kKorean},  {"ko_US", Translations::kKorean},
      {"en_US", Translations::kEnglish}, {"en_KR", Translations::kEnglish},
      {"ja_JP", Translations::kEnglish}, {"de_US", Translations::kEnglish},
  };
  for (const auto& [device, locale] : cases) {
    EXPECT_EQ(Translations::localeFor(device), locale) << device;
  }
}

// Qt's own texts follow the screens' language: a Korean person's file
// dialog and an edit's menu were in English.
TEST(TranslationsLocaleTest, QtsOwnTextsFollowTheScreensLanguage) {
  // Builds a new edit and menu at each call, because the actions get their texts when the menu is
  // made; a menu kept from before would still show the old language.
  const auto menuTexts = [] {
    QLineEdit edit(QStringLiteral("text"));
    // The caller owns this menu. It is declared after the edit and so is destroyed first, while
    // the edit it belongs to still exists.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) texts << action->text();
    }
    return texts.join(u'|');
  };
  // The range of the Hangul syllables in Unicode.
  const QRegularExpression hangul(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"));
  const QString english = menuTexts();
  // The start must be English, or finding Hangul later would not show that the switch brought it.
  ASSERT_FALSE(english.contains(hangul)) << english.toStdString();
  Translations::setLocale(Translations::kKorean);
  Translations::applyToQt();
  const QString korean = menuTexts();
  // Looked up while Korean is set and compared only after the switch back, so the checks below
  // already run in English.
  const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
  Translations::setLocale(Translations::kEnglish);
  Translations::applyToQt();
  EXPECT_TRUE(korean.contains(hangul)) << korean.toStdString();
  EXPECT_TRUE(lookIn.contains(hangul)) << lookIn.toStdString();
  EXPECT_EQ(menuTexts(), english) << "back in English";
}

TEST(TranslationsPlaceholderTest, EachPlaceholderIsFilledInTheCurrentLocale) {
  Translations::initialize();
  Translations::setLocale(Translations::kEnglish);
  const QString text = tr_("update_available_message", {{"old_version", QStringLiteral("1.0.0")},
                                                        {"new_version", QStringLiteral("1.2.0")}});
  EXPECT_TRUE(text.contains(u"1.0.0")) << text.toStdString();
  EXPECT_TRUE(text.contains(u"1.2.0")) << text.toStdString();
  EXPECT_FALSE(text.contains(u'{')) << text.toStdString();
  Translations::setLocale(Translations::kKorean);
  // new_version is left out on purpose: a placeholder without a value stays in the text as
  // written.
  const QString korean =
      tr_("update_available_message", {{"old_version", QStringLiteral("1.0.0")}});
  EXPECT_TRUE(korean.contains(u"1.0.0"));
  EXPECT_TRUE(korean.contains(u"{new_version}"));
  Translations::setLocale(Translations::kEnglish);
  // A name twice in the text is filled twice, and a value is put in as it
  // is, its own braces never filled.
  EXPECT_EQ(tr_("wallet_send_recipient_other_chain_digits",
                {{"chain", QStringLiteral("{count} {digits}")},
                 {"count", QStringLiteral("20")},
                 {"own", QStringLiteral("Ethereum")},
                 {"digits", QStringLiteral("40")}}),
            QStringLiteral("This is written as an address of {count} {digits}: 0x and 20 "
                           "hexadecimal digits. This coin is sent on Ethereum, where an address "
                           "has 40, not on {count} {digits}."));
}

// A library the machine lacks is named in the message, in both languages,
// and the message is not the generic one.
TEST(TranslationsPlaceholderTest, AMissingLibraryIsNamedInWhatThePersonReads) {
  Translations::initialize();
  const auto error =
      std::make_exception_ptr(RuntimeLibraryError("libcurl.so.4", "cannot open shared object"));
  for (const std::string_view locale : {Translations::kEnglish, Translations::kKorean}) {
    Translations::setLocale(locale);
    const QString text = errorText(error);
    EXPECT_TRUE(text.contains(u"libcurl.so.4")) << text.toStdString();
    // A brace left in the text would mean that the library's name was not filled in.
    EXPECT_FALSE(text.contains(u'{')) << text.toStdString();
    EXPECT_NE(text, tr_("unknown_error"));
  }
  Translations::setLocale(Translations::kEnglish);
}

}  // namespace
}  // namespace zw::frame
