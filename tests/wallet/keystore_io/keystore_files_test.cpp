/*
 * Runs the export, backup and import flows for keystores against real files and the wallet's
 * database. A ScriptedPrompt plays the person and records each question, and the tests compare the
 * outcome with the files written, the rows stored, the questions asked and, in places, the log.
 * KeystoreFilesTest gives each test two keystores, Alice and Bob, and helpers to export them or
 * store them as rows. Imports are tried on an empty wallet and on one that already holds
 * keystores, since the second question and the choice among copies differ between the two.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/log.h"
#include "database/db_config.h"
#include "keystore/keystore_error.h"
#include "keystore/keystores.h"
#include "wallet/keystore_io/keystore_export.h"
#include "wallet/keystore_io/keystore_import.h"
#include "wallet_test_support.h"

namespace zw::wallet {
namespace {

namespace fs = std::filesystem;
using keystore::Keystore;
using testing::readFile;

// Alice and Bob are sealed under this password, so a file made directly from them has it as its
// file password too.
constexpr const char* kWallet = "wallet password";
constexpr const char* kExport = "export password";

// Answers the password questions from a script and remembers them.
class ScriptedPrompt : public PasswordPrompt {
 public:
  explicit ScriptedPrompt(std::deque<std::optional<std::string>> answers)
      : answers_(std::move(answers)) {}
  std::optional<std::string> askPassword(const PasswordQuestion& question) override {
    // Recorded before an answer is looked for, so an unexpected question also appears in the list.
    questions.push_back(question);
    if (answers_.empty()) {
      ADD_FAILURE() << "unexpected question " << static_cast<int>(question.purpose);
    }
    // After a question the script did not foresee, the prompt counts as dismissed; the flow can
    // then end by itself and the test goes on to report the rest. Answers left over are not
    // reported, so tests that care compare the questions.
    if (answers_.empty()) return std::nullopt;
    auto answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  std::vector<PasswordQuestion> questions;

 private:
  std::deque<std::optional<std::string>> answers_;
};

std::string nameOf(FlowStep step) {
  switch (step) {
    case FlowStep::CheckingPassword:
      return "checking password";
    case FlowStep::Exporting:
      return "exporting";
    case FlowStep::Importing:
      return "importing";
  }
  // Reached only by a value outside the enumerators, since the switch returns for each of them.
  return "?";
}

// Keeps show and dismiss in one list, so a test can check that they alternate as well as that they
// happened.
class RecordedProgress : public FlowProgress {
 public:
  void show(FlowStep step) override { events.push_back("show " + nameOf(step)); }
  void dismiss() override { events.push_back("dismiss"); }
  std::vector<std::string> events;
};

void writeFile(const fs::path& path, const std::string& text) {
  // Opening the stream this way replaces an earlier file of the same name, which lets the loops
  // below reuse one path; binary mode keeps the bytes exactly as given.
  std::ofstream(path, std::ios::binary) << text;
}

bool opens(const Keystore& keystore, const std::string& password) {
  // Waits for the check to finish; an exception inside it comes out of get() and fails the calling
  // test.
  return keystore.crypto.asyncVerify(password).get();
}

// Writes the keystores in the form an import reads, without encrypting anything anew: each one
// keeps the password it was made with.
std::string keystoreFile(const std::vector<Keystore>& keystores) {
  zw::Json array = zw::Json::array();
  for (const auto& k : keystores) array.push_back(k.toJson());
  return array.dump();
}

class KeystoreFilesTest : public testing::WalletTest {
 protected:
  void SetUp() override {
    testing::WalletTest::SetUp();
    // The private keys are numbered from 1, so a test that walks Alice and Bob with an index i
    // expects testPrivateKey(i + 1).
    alice_ = testing::makeKeystore(testing::testPrivateKey(1), kWallet,
                                   keystore::ZorId{"00000000000a11ce", 1}, "Alice");
    bob_ = testing::makeKeystore(testing::testPrivateKey(2), kWallet,
                                 keystore::ZorId{"0000000000000b0b", 2}, "Bob");
  }

  // Only a path: nothing creates the folder until a flow writes into it.
  fs::path folder() const { return root() / "Documents" / "Kesto Exports"; }
  // No clock is passed, so file names in these tests come from the real time and are checked by
  // form, not by value.
  KeystoreExport exporter() const { return KeystoreExport(ExportFileWriter(folder())); }
  std::vector<fs::path> files() const {
    std::vector<fs::path> found;
    // The iterator would throw on a missing folder; here that simply means no files. Temporaries
    // are listed as well, so an empty result also rules out a leftover.
    if (!fs::exists(folder())) return found;
    for (const auto& entry : fs::directory_iterator(folder())) found.push_back(entry.path());
    return found;
  }

  // The rows of the keystore table as (pub hash, priority, body).
  std::vector<db::KeystoreData> rows() const { return db::serviceDb()->allKeystoreList().get(); }

  void store(const Keystore& keystore, int64_t priority) {
    // The row's body is the keystore's JSON, and its key the public-key hash, the two things an
    // import compares and reads.
    db::serviceDb()->keystore().insertOrUpdate(
        db::KeystoreData(keystore.pubHash, priority, keystore.toJson().dump()));
  }

  // An export file of Alice and Bob under kExport, as another device wrote it.
  fs::path exportedFile() {
    // The first answer opens the wallet's keystores, the second seals the copies, so the file's
    // password differs from the wallet's and a mix-up of the two cannot pass unnoticed.
    ScriptedPrompt prompt({kWallet, kExport});
    const auto result = exporter().exportKeystoreToPlatformFileSystem({alice_, bob_}, prompt);
    EXPECT_EQ(result.outcome, KeystoreFileResult::Outcome::Written);
    return *result.path;
  }

  Keystore alice_;
  Keystore bob_;
};

// The copies in the file open with the export password alone, while keys, names and hashes stay
// the same. The test also fixes the order of the two questions, what each offers, and the progress
// steps around them.
TEST_F(KeystoreFilesTest, ExportReencryptsCopiesUnderTheExportPassword) {
  // Taken before the export, to be compared afterwards with what Alice's keystore has become.
  const std::string walletJson = alice_.toJson().dump();
  ScriptedPrompt prompt({kWallet, kExport});
  RecordedProgress progress;
  ScopedLogCapture log(LogChannel::ZorKey);

  const auto result =
      exporter().exportKeystoreToPlatformFileSystem({alice_, bob_}, prompt, &progress);

  ASSERT_EQ(result.outcome, KeystoreFileResult::Outcome::Written);
  ASSERT_TRUE(result.path);
  EXPECT_EQ(result.path->parent_path(), folder());
  const std::string name = result.path->filename().string();
  // 7 characters of export_, 14 digits of time and 7 of .zorkey make 28.
  EXPECT_TRUE(name.rfind("export_", 0) == 0 && name.size() == 7 + 14 + 7) << name;
  EXPECT_EQ(result.detail, name);
  EXPECT_EQ(readFile(*result.path), *result.contents);
  struct stat info {};
  ASSERT_EQ(::stat(result.path->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // A written file gives two entries; a failed write, tested further down, gives only the
  // contents.
  EXPECT_EQ(result.toMap().size(), 2u);

  const auto exported = keystore::Keystores::fromJsonString(readFile(*result.path));
  ASSERT_EQ(exported.length(), 2u);
  const Keystore* originals[] = {&alice_, &bob_};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(exported[i].pubHash, originals[i]->pubHash);
    EXPECT_EQ(exported[i].name, originals[i]->name);
    EXPECT_TRUE(opens(exported[i], kExport));
    EXPECT_FALSE(opens(exported[i], kWallet));
    // Opening is not enough: the private key under the new password must be the very one Alice or
    // Bob was made from.
    EXPECT_EQ(exported[i].crypto.asyncRestoreKey(kExport).get(), testing::testPrivateKey(i + 1));
  }
  // The wallet's own keystores are untouched.
  EXPECT_EQ(alice_.toJson().dump(), walletJson);

  ASSERT_EQ(prompt.questions.size(), 2u);
  EXPECT_EQ(prompt.questions[0].purpose, PasswordQuestion::Purpose::ExportWalletPassword);
  // Device authentication can stand in only for the wallet password already in use. The export
  // password is new, so it has to be typed, and typed twice.
  EXPECT_TRUE(prompt.questions[0].offerDeviceAuthentication);
  EXPECT_FALSE(prompt.questions[0].typedTwice);
  EXPECT_EQ(prompt.questions[1].purpose, PasswordQuestion::Purpose::ExportNewPassword);
  EXPECT_FALSE(prompt.questions[1].offerDeviceAuthentication);
  EXPECT_TRUE(prompt.questions[1].typedTwice);
  // Each step is dismissed before the next one is shown, and the last is dismissed too.
  EXPECT_EQ(progress.events, (std::vector<std::string>{"show checking password", "dismiss",
                                                       "show exporting", "dismiss"}));
  // The log names keystores by pub hash and never shows a secret.
  EXPECT_TRUE(log.contains(alice_.pubHash));
  EXPECT_FALSE(log.contains(kWallet));
  EXPECT_FALSE(log.contains(kExport));
  EXPECT_FALSE(log.contains("ciphertext"));
}

TEST_F(KeystoreFilesTest, ExportEndsEarlyWithoutWritingAFile) {
  using Outcome = KeystoreFileResult::Outcome;
  // Opens with a password that neither of the export's two answers gives.
  const Keystore stranger = testing::makeKeystore(testing::testPrivateKey(3), "another password");
  struct Case {
    const char* name;
    std::vector<Keystore> keystores;
    // A missing value is a dismissed prompt, an empty string a confirmed empty entry; both end as
    // PasswordEmpty. The number of answers is also a limit, because the prompt reports a failure
    // for a question beyond them.
    std::deque<std::optional<std::string>> answers;
    Outcome outcome;
    std::string detail;
  };
  // The cases follow the order of the checks: an empty list ends before any question, and a wrong
  // wallet password before the export password is asked for. In the last one Alice opens with
  // kWallet, so the failure belongs to the second keystore and the detail carries its hash.
  const Case cases[] = {
      {"empty list", {}, {}, Outcome::EmptyList, ""},
      {"wallet prompt dismissed", {alice_}, {std::nullopt}, Outcome::PasswordEmpty, ""},
      {"wallet password empty", {alice_}, {""}, Outcome::PasswordEmpty, ""},
      {"wallet password wrong", {alice_}, {"guess"}, Outcome::PasswordWrong, ""},
      {"export password empty", {alice_}, {kWallet, ""}, Outcome::PasswordEmpty, ""},
      // The file holds every wallet's key: its password is no weaker than a
      // wallet's own may be (four characters at least).
      {"export password of three letters", {alice_}, {kWallet, "abc"}, Outcome::PasswordShort, ""},
      {"export password of three Korean letters (nine bytes)",
       {alice_},
       {kWallet, "\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4"},
       Outcome::PasswordShort,
       ""},
      {"a keystore under another password",
       {alice_, stranger},
       {kWallet, kExport},
       Outcome::PasswordWrong,
       stranger.pubHash},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPrompt prompt(c.answers);
    const auto result = exporter().exportKeystoreToPlatformFileSystem(c.keystores, prompt);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.detail, c.detail);
    EXPECT_TRUE(result.toMap().empty());
    // Holds for the last case too, where one keystore could have been exported before the other
    // failed: the file is all or nothing.
    EXPECT_TRUE(files().empty());
  }
}

TEST_F(KeystoreFilesTest, AnExportPasswordOfFourCharactersIsEnough) {
  // The limit counts characters, not bytes. Three Korean letters take nine bytes and were refused
  // above; with the exclamation mark there are four characters in ten bytes, which is enough.
  for (const std::string password : {"abcd", "\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4!"}) {
    SCOPED_TRACE(password);
    ScriptedPrompt prompt({kWallet, password});
    const auto result = exporter().exportKeystoreToPlatformFileSystem({alice_}, prompt);
    ASSERT_EQ(result.outcome, KeystoreFileResult::Outcome::Written);
    // Frees the name, which carries only seconds, so the next round need not wait if it falls into
    // the same second.
    fs::remove(*result.path);
  }
}

// A backup asks for no password, as the call has no prompt to pass, and therefore cannot
// re-encrypt anything.
TEST_F(KeystoreFilesTest, BackupWritesTheKeystoresAsTheyAre) {
  const auto result = exporter().backupKeystoreToPlatformFileSystem({alice_});
  ASSERT_EQ(result.outcome, KeystoreFileResult::Outcome::Written);
  EXPECT_EQ(result.path->filename().string().rfind("backup_", 0), 0u);
  const std::string text = readFile(*result.path);
  // The exact text is expected: the same JSON as the keystore in memory, as the only element of an
  // array.
  EXPECT_EQ(text, "[" + alice_.toJson().dump() + "]");
  EXPECT_TRUE(opens(keystore::Keystores::fromJsonString(text)[0], kWallet));

  EXPECT_EQ(exporter().backupKeystoreToPlatformFileSystem({}).outcome,
            KeystoreFileResult::Outcome::EmptyList);
}

TEST_F(KeystoreFilesTest, WriteFailureKeepsTheContents) {
  fs::create_directories(root() / "Documents");
  // A regular file in the folder's place makes the write fail whatever rights the test runs with.
  writeFile(folder(), "a file where the folder should be");
  const auto result = exporter().backupKeystoreToPlatformFileSystem({alice_});
  EXPECT_EQ(result.outcome, KeystoreFileResult::Outcome::WriteFailed);
  EXPECT_FALSE(result.path);
  // The text that could not be written is handed back, so the caller still has the backup and can
  // put it elsewhere.
  ASSERT_TRUE(result.contents);
  EXPECT_FALSE(result.detail.empty());
  const auto map = result.toMap();
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(map.at("contents"), *result.contents);
}

TEST_F(KeystoreFilesTest, ImportIntoAnEmptyWalletStoresAllUnderTheNewPassword) {
  // Made by the real export flow, so this test also shows that the import reads what the export
  // writes. Exporting stores no rows, so the wallet is still empty.
  const fs::path file = exportedFile();
  ScriptedPrompt prompt({kExport, "new wallet password"});
  RecordedProgress progress;
  ScopedLogCapture log(LogChannel::ZorKey);

  const auto result = KeystoreImport().importKeystoreFromPlatformFile(file, prompt, &progress);

  EXPECT_TRUE(log.contains("parsedKeystores : 2 keystores")) << log.text();
  EXPECT_FALSE(log.contains(kExport));
  EXPECT_FALSE(log.contains("new wallet password"));
  EXPECT_FALSE(log.contains("ciphertext"));

  ASSERT_EQ(result.outcome, KeystoreImportResult::Outcome::Imported);
  EXPECT_TRUE(result.stored());
  EXPECT_EQ(result.storedCount, 2u);
  const auto stored = rows();
  ASSERT_EQ(stored.size(), 2u);
  const Keystore* originals[] = {&alice_, &bob_};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stored[i].pubHash, originals[i]->pubHash);
    // In an empty wallet the priorities start at 0 and follow the order in the file: Alice 0, Bob
    // 1.
    EXPECT_EQ(stored[i].priority, static_cast<int64_t>(i));
    const Keystore keystore = Keystore::fromJson(zw::Json::parse(stored[i].body));
    EXPECT_TRUE(opens(keystore, "new wallet password"));
    // Each keystore is sealed anew on the way in; a row that still opened with the file's password
    // would lock the person out with the new one.
    EXPECT_FALSE(opens(keystore, kExport));
    EXPECT_EQ(keystore.getZorId(), originals[i]->getZorId());
  }
  ASSERT_EQ(prompt.questions.size(), 2u);
  EXPECT_EQ(prompt.questions[0].purpose, PasswordQuestion::Purpose::ImportFilePassword);
  // The device can only know a password of this wallet, and an empty wallet has none yet, so
  // neither question offers it.
  EXPECT_FALSE(prompt.questions[0].offerDeviceAuthentication);
  EXPECT_EQ(prompt.questions[1].purpose, PasswordQuestion::Purpose::ImportNewWalletPassword);
  EXPECT_FALSE(prompt.questions[1].offerDeviceAuthentication);
  // Unlike the new export password, the new wallet password is not asked for in two fields by this
  // question.
  EXPECT_FALSE(prompt.questions[1].typedTwice);
  // The step is shown twice and dismissed after each time, so the progress does not stay up at the
  // end.
  EXPECT_EQ(progress.events,
            (std::vector<std::string>{"show importing", "dismiss", "show importing", "dismiss"}));
}

// A mistyped file password does not end the import: the file's password is
// asked again, saying the last answer was wrong, and the right one goes on.
TEST_F(KeystoreFilesTest, AWrongFilePasswordIsAskedAgain) {
  const fs::path file = exportedFile();
  // The empty second answer ends the import, so the last two answers are never taken. They are
  // there to show that a right answer waiting behind it changes nothing.
  ScriptedPrompt prompt({"guess", "", kExport, "new wallet password"});
  RecordedProgress progress;

  const auto result = KeystoreImport().importKeystoreFromPlatformFile(file, prompt, &progress);

  using Purpose = PasswordQuestion::Purpose;
  // Purpose and repetition together tell a repeated question from the next one in the flow.
  std::vector<std::pair<Purpose, bool>> asked;
  for (const auto& question : prompt.questions)
    asked.emplace_back(question.purpose, question.askedAgain);
  ASSERT_EQ(result.outcome, KeystoreImportResult::Outcome::PasswordEmpty)
      << "an empty answer is none, even asked again";
  EXPECT_EQ(asked, (std::vector<std::pair<Purpose, bool>>{{Purpose::ImportFilePassword, false},
                                                          {Purpose::ImportFilePassword, true}}));
  EXPECT_TRUE(rows().empty());

  // A new prompt, because the first still holds its unused answers.
  ScriptedPrompt again({"guess", "another guess", kExport, "new wallet password"});
  const auto imported = KeystoreImport().importKeystoreFromPlatformFile(file, again, &progress);
  asked.clear();
  for (const auto& question : again.questions)
    asked.emplace_back(question.purpose, question.askedAgain);
  ASSERT_EQ(imported.outcome, KeystoreImportResult::Outcome::Imported);
  // The mark for a repeated question belongs to one purpose: it stays set while the file's
  // password is wrong and is cleared for the first question about the wallet's password.
  EXPECT_EQ(asked,
            (std::vector<std::pair<Purpose, bool>>{{Purpose::ImportFilePassword, false},
                                                   {Purpose::ImportFilePassword, true},
                                                   {Purpose::ImportFilePassword, true},
                                                   {Purpose::ImportNewWalletPassword, false}}));
  ASSERT_EQ(rows().size(), 2u);
  for (const auto& row : rows()) {
    EXPECT_TRUE(opens(Keystore::fromJson(zw::Json::parse(row.body)), "new wallet password"));
  }
}

TEST_F(KeystoreFilesTest, ImportIntoAWalletKeepsWhatItHoldsAndAppendsTheRest) {
  const fs::path file = exportedFile();
  // Alice is in the file under kExport and in the wallet under kWallet. An import that replaced
  // her row would change its body even though the key is the same.
  store(alice_, 5);
  const auto before = rows();
  ScriptedPrompt prompt({kExport, kWallet});

  const auto result = KeystoreImport().importKeystoreFromPlatformFile(file, prompt);

  ASSERT_EQ(result.outcome, KeystoreImportResult::Outcome::Imported);
  // Only Bob is new; Alice is in the file but does not count as stored.
  EXPECT_EQ(result.storedCount, 1u);
  const auto after = rows();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], before[0]);  // Alice's row, password and priority untouched
  EXPECT_EQ(after[1].pubHash, bob_.pubHash);
  EXPECT_EQ(after[1].priority, 5);  // the highest stored priority, as the wallet numbers them
  EXPECT_TRUE(opens(Keystore::fromJson(zw::Json::parse(after[1].body)), kWallet));
  ASSERT_EQ(prompt.questions.size(), 2u);
  EXPECT_EQ(prompt.questions[1].purpose, PasswordQuestion::Purpose::ImportWalletPassword);
  // A wallet that holds keystores already has a password, so the question is for that one, and the
  // device may answer it.
  EXPECT_TRUE(prompt.questions[1].offerDeviceAuthentication);
}

// What an import reports it did, against what the keystore table holds
// after it: how many keystores it stored and how many the wallet held
// already (copies in the file count once), nothing stored when there was
// nothing new, and a file whose keystores are under more than one password
// refused as that, with nothing stored and no further question asked.
TEST_F(KeystoreFilesTest, AnImportCountsWhatItStoredAndWhatTheWalletHeld) {
  using Outcome = KeystoreImportResult::Outcome;
  // Her key is in none of the files below, so in the cases that hold her she only makes the wallet
  // a non-empty one.
  const Keystore carol = testing::makeKeystore(testing::testPrivateKey(3), kWallet);
  // The same private key gives the same public-key hash as Alice or Bob in the wallet, but the
  // keystore is encrypted under the export password. That is how a file and a wallet can hold the
  // same key in different forms.
  const auto underExport = [](int k) {
    return testing::makeKeystore(testing::testPrivateKey(k), kExport);
  };
  const Keystore aliceInFile = underExport(1);
  const Keystore bobInFile = underExport(2);
  // Bob's key under a password no answer gives: the import can finish only if this keystore never
  // has to be opened.
  const Keystore bobUnderAnother = testing::makeKeystore(testing::testPrivateKey(2), "another");
  const std::string newWallet = "new wallet password";

  struct Case {
    const char* name;
    std::vector<Keystore> held;  // the wallet's rows before, at priorities 5, 6, ...
    std::vector<Keystore> file;
    std::deque<std::optional<std::string>> answers;
    Outcome outcome;
    size_t storedCount;
    size_t presentCount;
    // The table's public-key hashes (the first stored shares the highest
    // priority held, so the order among equals is the database's).
    std::vector<std::string> hashesAfter;
    // Empty unless the case ends in PasswordsDiffer, where it is the hash of the keystore the
    // file's password did not open.
    std::string detail = {};
  };
  const Case cases[] = {
      {"all new, into an empty wallet",
       {},
       {aliceInFile, bobInFile},
       {kExport, newWallet},
       Outcome::Imported,
       2,
       0,
       {alice_.pubHash, bob_.pubHash}},
      {"all new, into a wallet",
       {carol},
       {aliceInFile, bobInFile},
       {kExport, kWallet},
       Outcome::Imported,
       2,
       0,
       {carol.pubHash, alice_.pubHash, bob_.pubHash}},
      {"one new, one held already",
       {alice_},
       {aliceInFile, bobInFile},
       {kExport, kWallet},
       Outcome::Imported,
       1,
       1,
       {alice_.pubHash, bob_.pubHash}},
      {"every one held already",
       {alice_, bob_},
       {aliceInFile, bobInFile},
       {kExport, kWallet},
       Outcome::AlreadyPresent,
       0,
       2,
       {alice_.pubHash, bob_.pubHash}},
      {"every one held already, one of them twice in the file",
       {alice_, bob_},
       {aliceInFile, bobInFile, aliceInFile},
       {kExport, kWallet},
       Outcome::AlreadyPresent,
       0,
       2,
       {alice_.pubHash, bob_.pubHash}},
      {"under two passwords, into an empty wallet",
       {},
       {aliceInFile, bobUnderAnother},
       {kExport, newWallet},
       Outcome::PasswordsDiffer,
       0,
       0,
       {},
       bob_.pubHash},
      {"under two passwords, into a wallet",
       {carol},
       {aliceInFile, bobUnderAnother},
       {kExport, kWallet},
       Outcome::PasswordsDiffer,
       0,
       0,
       {carol.pubHash},
       bob_.pubHash},
      // The one under another password is the wallet's already: nothing
      // of it is opened, and the rest comes in.
      {"under two passwords, the other one held already",
       {bob_},
       {aliceInFile, bobUnderAnother},
       {kExport, kWallet},
       Outcome::Imported,
       1,
       1,
       {bob_.pubHash, alice_.pubHash}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so the rows of the previous case are removed first; otherwise
    // they would count as held.
    for (const auto& row : rows()) db::serviceDb()->keystore().deleteRow(row);
    int64_t priority = 5;
    for (const auto& keystore : c.held) store(keystore, priority++);
    // Read back from the table instead of using the case's list, so the comparison at the end
    // covers whole rows, priorities included.
    const auto before = rows();
    const fs::path file = root() / "keys.zorkey";
    writeFile(file, keystoreFile(c.file));
    ScriptedPrompt prompt(c.answers);

    const auto result = KeystoreImport().importKeystoreFromPlatformFile(file, prompt);

    EXPECT_EQ(result.outcome, c.outcome);
    // Means that the file's keystores are in the wallet now, so it is also true for
    // AlreadyPresent, where nothing was written.
    EXPECT_EQ(result.stored(), c.outcome != Outcome::PasswordsDiffer);
    EXPECT_EQ(result.storedCount, c.storedCount);
    EXPECT_EQ(result.presentCount, c.presentCount);
    EXPECT_EQ(result.detail, c.detail);
    // Both questions are asked even when the file brings nothing new or turns out to be under two
    // passwords.
    EXPECT_EQ(prompt.questions.size(), 2u) << "the file's password, then the wallet's";
    const auto after = rows();
    std::vector<std::string> hashes;
    for (const auto& row : after) hashes.push_back(row.pubHash);
    std::vector<std::string> expected = c.hashesAfter;
    // Both lists are sorted because rows of equal priority may come back in either order.
    std::sort(hashes.begin(), hashes.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(hashes, expected);
    // The rows held before stay as they were; the new ones open with the
    // wallet's password.
    for (const auto& row : after) {
      // Sorts the rows into old and new by hash: an old one must be equal in full, a new one must
      // open with the wallet's password.
      const auto held = std::find_if(before.begin(), before.end(),
                                     [&](const auto& old) { return old.pubHash == row.pubHash; });
      if (held != before.end()) {
        EXPECT_EQ(row, *held);
      } else {
        EXPECT_TRUE(opens(Keystore::fromJson(zw::Json::parse(row.body)),
                          c.held.empty() ? newWallet : kWallet));
      }
    }
  }
}

// A mistyped wallet password does not end the import either: the wallet's
// password is asked again, saying so, and nothing is written meanwhile.
TEST_F(KeystoreFilesTest, AWrongWalletPasswordIsAskedAgain) {
  // Holds Alice and Bob; with Alice stored next, Bob is the one keystore the import could add, and
  // so the one that must not appear too early.
  const fs::path file = exportedFile();
  store(alice_, 5);
  const auto before = rows();
  using Purpose = PasswordQuestion::Purpose;
  // Reduces a prompt's record to purpose and repetition, for both halves of the test.
  const auto askedOf = [](const ScriptedPrompt& prompt) {
    std::vector<std::pair<Purpose, bool>> asked;
    for (const auto& question : prompt.questions)
      asked.emplace_back(question.purpose, question.askedAgain);
    return asked;
  };

  // The file's password is right at once, then a wrong wallet password is followed by none. The
  // file's password must not be asked again on the way out.
  ScriptedPrompt givenUp({kExport, "guess", ""});
  EXPECT_EQ(KeystoreImport().importKeystoreFromPlatformFile(file, givenUp).outcome,
            KeystoreImportResult::Outcome::PasswordEmpty);
  EXPECT_EQ(askedOf(givenUp),
            (std::vector<std::pair<Purpose, bool>>{{Purpose::ImportFilePassword, false},
                                                   {Purpose::ImportWalletPassword, false},
                                                   {Purpose::ImportWalletPassword, true}}));
  EXPECT_EQ(rows(), before);

  // Starts over with the same file; the attempt that was given up left nothing that could get in
  // the way.
  ScriptedPrompt corrected({kExport, "guess", kWallet});
  const auto result = KeystoreImport().importKeystoreFromPlatformFile(file, corrected);
  ASSERT_EQ(result.outcome, KeystoreImportResult::Outcome::Imported);
  EXPECT_EQ(askedOf(corrected).back(), std::make_pair(Purpose::ImportWalletPassword, true));
  ASSERT_EQ(rows().size(), 2u);
  // Bob may share Alice's priority, so either can be the second row. Both must open with kWallet,
  // so the check holds for either order.
  EXPECT_TRUE(opens(Keystore::fromJson(zw::Json::parse(rows()[1].body)), kWallet));
}

// Counts key derivations by the line the log writes for each one. The number depends on that
// wording: if the message changes, this returns 0 and the expected counts below fail.
size_t derivationsIn(const std::string& log) {
  size_t count = 0;
  for (size_t at = log.find("key derived success."); at != std::string::npos;
       at = log.find("key derived success.", at + 1)) {
    ++count;
  }
  return count;
}

// A file holding one keystore thousands of times (a hostile or broken file)
// costs what one copy costs: copies are collapsed by public-key hash before
// any key is derived.
TEST_F(KeystoreFilesTest, CopiesOfOneKeystoreAreCollapsedBeforeAnythingIsDerived) {
  // Large enough that a derivation for each copy would stand out at once against the handful
  // expected.
  constexpr size_t kCopies = 500;
  Keystore renamed = alice_;
  renamed.name = "Alice, renamed";
  // The list ends up with 502 entries: 500 copies of Alice with Bob between them at index 250, and
  // the renamed Alice at the end. The name tells which copy of Alice was kept, since hash and key
  // are the same in all of them.
  std::vector<Keystore> copies(kCopies, alice_);
  copies.insert(copies.begin() + kCopies / 2, bob_);
  copies.push_back(renamed);
  const fs::path file = root() / "copies.zorkey";
  writeFile(file, keystoreFile(copies));

  // Each keystore taken costs two derivations (open, then seal under the
  // wallet password); each password check one.
  constexpr size_t kPerKeystore = 2;

  {
    SCOPED_TRACE("new wallet: the file's last copy, as if each copy overwrote the one before");
    // A capture of its own for each half keeps the derivations of one import out of the other's
    // count.
    ScopedLogCapture log(LogChannel::ZorKey);
    ScriptedPrompt prompt({kWallet, "new wallet password"});
    const auto result = KeystoreImport().importKeystoreFromPlatformFile(file, prompt);
    ASSERT_EQ(result.outcome, KeystoreImportResult::Outcome::Imported);
    EXPECT_EQ(result.storedCount, 2u);
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    // Bob comes first because Alice's place is that of her last copy, which stands behind him in
    // the file.
    EXPECT_EQ(stored[0].pubHash, bob_.pubHash);
    EXPECT_EQ(stored[1].pubHash, alice_.pubHash);
    EXPECT_LT(stored[0].priority, stored[1].priority);
    // One check of the file's password and two derivations for each of two keystores: 1 + 2 × 2 =
    // 5. The new wallet password has nothing to be checked against.
    EXPECT_EQ(derivationsIn(log.text()), 1 + 2 * kPerKeystore);
    const Keystore kept = Keystore::fromJson(zw::Json::parse(stored[1].body));
    EXPECT_EQ(kept.name, renamed.name);
    EXPECT_TRUE(opens(kept, "new wallet password"));
  }

  // Emptied and given one unrelated keystore, so that the same file now meets a wallet in use.
  for (const auto& row : rows()) db::serviceDb()->keystore().deleteRow(row);
  const Keystore carol = testing::makeKeystore(testing::testPrivateKey(3), kWallet);
  store(carol, 7);
  {
    SCOPED_TRACE("wallet: the file's first copy");
    ScopedLogCapture log(LogChannel::ZorKey);
    // The file's password and the wallet's are the same here, but the two questions are still
    // separate.
    ScriptedPrompt prompt({kWallet, kWallet});
    const auto result = KeystoreImport().importKeystoreFromPlatformFile(file, prompt);
    ASSERT_EQ(result.outcome, KeystoreImportResult::Outcome::Imported);
    EXPECT_EQ(result.storedCount, 2u);
    EXPECT_EQ(rows().size(), 3u);
    // Looked up by hash, since the position among rows of equal priority is not fixed.
    const auto alice = db::serviceDb()->findKeystore(alice_.pubHash).get();
    ASSERT_EQ(alice.size(), 1u);
    // With rows in the wallet the first copy wins, so the name is the original one and not the
    // renamed.
    EXPECT_EQ(Keystore::fromJson(zw::Json::parse(alice[0].body)).name, alice_.name);
    EXPECT_EQ(db::serviceDb()->findKeystore(bob_.pubHash).get().size(), 1u);
    // One more than for the empty wallet, because the wallet's password is checked too: 2 + 2 × 2
    // = 6.
    EXPECT_EQ(derivationsIn(log.text()), 2 + 2 * kPerKeystore);
  }
}

TEST_F(KeystoreFilesTest, UpperCaseExtensionIsAccepted) {
  // The name differs from the usual form only in the capitals of its extension; the wrong
  // extension itself is refused in the next test.
  const fs::path file = root() / "keys.ZORKEY";
  writeFile(file, keystoreFile({alice_}));
  ScriptedPrompt prompt({kWallet, kWallet});
  EXPECT_TRUE(KeystoreImport().importKeystoreFromPlatformFile(file, prompt).stored());
  EXPECT_EQ(rows().size(), 1u);
}

TEST_F(KeystoreFilesTest, RefusedImportsLeaveTheWalletAsItWas) {
  using Outcome = KeystoreImportResult::Outcome;
  // One keystore in the wallet, under kWallet. It makes the second question the one about the
  // existing password, which has a right and a wrong answer, and gives each case a row that must
  // not change.
  store(alice_, 0);
  const auto before = rows();
  const Keystore stranger = testing::makeKeystore(testing::testPrivateKey(3), "another password");
  Keystore forged = testing::makeKeystore(testing::testPrivateKey(4), kExport);
  // The encrypted part is sound and opens with kExport, but the hash is that of key 5 while the
  // key inside is key 4. Only comparing the two after opening shows it.
  forged.pubHash = testing::makeKeystore(testing::testPrivateKey(5), kExport).pubHash;
  // Its own key and hash, under the right password, but edited to name
  // someone else's addresses, which no MAC covers.
  const Keystore someoneElse = testing::makeKeystore(testing::testPrivateKey(9), kExport);
  // Builds a file with one keystore that is right in all but what the edit changes.
  const auto redirected = [&](const std::function<void(Keystore&)>& edit) {
    Keystore keystore = testing::makeKeystore(testing::testPrivateKey(8), kExport);
    edit(keystore);
    return keystoreFile({keystore});
  };
  Keystore greedy = bob_;
  zw::Json greedyJson = greedy.toJson();
  // 1 << 21 is 2097152 for N, a cost the import has to refuse from the parameter itself, without
  // trying it.
  greedyJson["crypto"]["kdfparams"]["n"] = 1 << 21;
  // Reads with the standard N, which scrypt refuses beside the test cost's r
  // of 1 (N must stay below 2^(16·r)).
  zw::Json costless = bob_.toJson();
  costless["crypto"]["kdfparams"]["n"] = nullptr;
  // The MAC accepts the password, but what it guards is longer than a key.
  Keystore oversized = testing::makeKeystore(testing::testPrivateKey(6), kExport);
  {
    oversized.crypto = keystore::Crypto::newInstance();
    chain::Bytes longer = testing::testPrivateKey(6);
    // Extends the key to 48 bytes, filled up with 0x11.
    longer.resize(48, 0x11);
    oversized.crypto.encryptPrivateKey(oversized.crypto.deriveKey(kExport), longer);
  }

  // Sections cut or altered: damaged, whatever password is given.
  const auto damagedBob = [&](const std::function<void(zw::Json&)>& damage) {
    // Works on a fresh copy of Bob's JSON for each case and hands over only the crypto section, so
    // the damages do not add up.
    zw::Json json = bob_.toJson();
    damage(json["crypto"]);
    return "[" + json.dump() + "]";
  };
  // Removes hex digits from the front: cutting one leaves an odd number that cannot be whole
  // bytes, cutting two leaves valid hex that is one byte short.
  const auto cutBy = [](zw::Json& field, std::size_t digits) {
    field = field.get<std::string>().substr(digits);
  };

  struct Case {
    const char* name;
    std::string fileName;
    std::string text;
    std::deque<std::optional<std::string>> answers;
    std::optional<Outcome> outcome;  // none: the import fails with an error
    // The text <path> stands for the full path of the case's file, which is known only inside the
    // loop.
    std::string detail;
    std::optional<WalletError::Kind> kind;  // of the KeystoreImportError
  };
  const std::string bobOnly = keystoreFile({bob_});
  // The answers show how far an import gets before it is refused. With none, the file is turned
  // down before the first question; with one, after the file's password; with two, after the
  // wallet's. A damaged file answered with a wrong password must fail as damaged or incomplete
  // instead of asking again, since no password could open it.
  const Case cases[] = {
      {"wrong extension", "keys.json", bobOnly, {}, Outcome::Unusable, "<path>", {}},
      {"file prompt dismissed",
       "keys.zorkey",
       bobOnly,
       {std::nullopt},
       Outcome::PasswordEmpty,
       "",
       {}},
      // Asked again after a wrong answer, until the person gives none.
      {"wrong file passwords, then none",
       "keys.zorkey",
       bobOnly,
       {"guess", "another guess", std::nullopt},
       Outcome::PasswordEmpty,
       "",
       {}},
      {"wrong wallet password, asked again, then none",
       "keys.zorkey",
       bobOnly,
       {kWallet, "guess", ""},
       Outcome::PasswordEmpty,
       "",
       {}},
      {"wallet prompt dismissed",
       "keys.zorkey",
       bobOnly,
       {kWallet, std::nullopt},
       Outcome::PasswordEmpty,
       "",
       {}},
      {"a keystore under another password",
       "keys.zorkey",
       keystoreFile({bob_, stranger}),
       {kWallet, kWallet},
       Outcome::PasswordsDiffer,
       stranger.pubHash,
       {}},
      {"corrupt JSON",
       "keys.zorkey",
       bobOnly.substr(0, bobOnly.size() / 2),
       {},
       std::nullopt,
       "",
       WalletError::Kind::ImportNotJson},
      {"not a keystore",
       "keys.zorkey",
       R"({"hello":[1,2]})",
       {},
       std::nullopt,
       "",
       WalletError::Kind::ImportNotKeystores},
      {"a keystore among other objects",
       "keys.zorkey",
       "[" + bob_.toJson().dump() + R"(,{"hello":"world"}])",
       {},
       std::nullopt,
       "",
       WalletError::Kind::ImportNotKeystores},
      {"keystore without its key",
       "keys.zorkey",
       R"([{"pubHash":")" + bob_.pubHash + R"(","name":"Bob"}])",
       {},
       std::nullopt,
       "",
       WalletError::Kind::ImportIncomplete},
      {"a keystore of the wrong shape",
       "keys.zorkey",
       R"([{"pubHash":5}])",
       {},
       std::nullopt,
       "",
       WalletError::Kind::ImportNotKeystores},
      {"no keystore", "keys.zorkey", "[]", {}, std::nullopt, "", WalletError::Kind::ImportEmpty},
      {"not UTF-8",
       "keys.zorkey",
       "[\xff\xfe]",
       {},
       std::nullopt,
       "",
       WalletError::Kind::ImportNotText},
      // Refused before anything is derived: no password is asked.
      {"scrypt cost out of bounds",
       "keys.zorkey",
       "[" + greedyJson.dump() + "]",
       {},
       std::nullopt,
       "",
       WalletError::Kind::ImportDamaged},
      // Opened with the file password, then refused before anything is
      // written: the failure names the file.
      {"public data of another key",
       "keys.zorkey",
       keystoreFile({forged}),
       {kExport, kWallet},
       std::nullopt,
       "",
       WalletError::Kind::ImportDamaged},
      {"public data of another key after a sound keystore",
       "keys.zorkey",
       keystoreFile({testing::makeKeystore(testing::testPrivateKey(7), kExport), forged}),
       {kExport, kWallet},
       std::nullopt,
       "",
       WalletError::Kind::ImportDamaged},
      {"someone else's Ethereum address",
       "keys.zorkey",
       redirected([&](Keystore& k) {
         // Both are replaced from the same keystore, so they still agree with each other and only
         // the private key contradicts them.
         k.address = someoneElse.address;
         k.ethereum = someoneElse.ethereum;
       }),
       {kExport, kWallet},
       std::nullopt,
       "",
       WalletError::Kind::ImportDamaged},
      {"someone else's Bitcoin address",
       "keys.zorkey",
       redirected([&](Keystore& k) { k.bitcoin = someoneElse.bitcoin; }),
       {kExport, kWallet},
       std::nullopt,
       "",
       WalletError::Kind::ImportDamaged},
      {"a key longer than a key",
       "keys.zorkey",
       keystoreFile({oversized}),
       {kExport, kWallet},
       std::nullopt,
       "",
       WalletError::Kind::ImportDamaged},
      {"a key longer than a key, with a wrong password",
       "keys.zorkey",
       keystoreFile({oversized}),
       {"guess"},
       std::nullopt,
       "",
       WalletError::Kind::ImportDamaged},
      {"an empty salt",
       "keys.zorkey",
       damagedBob([](zw::Json& c) { c["kdfparams"]["salt"] = ""; }),
       {},
       std::nullopt,
       "",
       WalletError::Kind::ImportDamaged},
      {"a salt cut to an odd length",
       "keys.zorkey",
       damagedBob([&](zw::Json& c) { cutBy(c["kdfparams"]["salt"], 1); }),
       {},
       std::nullopt,
       "",
       WalletError::Kind::ImportDamaged},
      {"a ciphertext cut to an odd length",
       "keys.zorkey",
       damagedBob([&](zw::Json& c) { cutBy(c["ciphertext"], 1); }),
       {},
       std::nullopt,
       "",
       WalletError::Kind::ImportDamaged},
      {"a derived key of 64 bytes",
       "keys.zorkey",
       damagedBob([](zw::Json& c) { c["kdfparams"]["dklen"] = 64; }),
       {},
       std::nullopt,
       "",
       WalletError::Kind::ImportDamaged},
      {"a MAC a byte short, with a wrong password",
       "keys.zorkey",
       damagedBob([&](zw::Json& c) { cutBy(c["mac"], 2); }),
       {"guess"},
       std::nullopt,
       "",
       WalletError::Kind::ImportIncomplete},
      {"a null scrypt cost",
       "keys.zorkey",
       "[" + costless.dump() + "]",
       {kWallet},
       std::nullopt,
       "",
       WalletError::Kind::ImportDamaged},
      {"a null scrypt cost after a sound keystore",
       "keys.zorkey",
       "[" + testing::makeKeystore(testing::testPrivateKey(7), kWallet).toJson().dump() + "," +
           costless.dump() + "]",
       {kWallet, kWallet},
       std::nullopt,
       "",
       WalletError::Kind::ImportDamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = root() / c.fileName;
    writeFile(file, c.text);
    ScriptedPrompt prompt(c.answers);
    // Refusals the person can act on come back as an outcome; a file that cannot be used at all
    // throws.
    if (c.outcome) {
      const auto result = KeystoreImport().importKeystoreFromPlatformFile(file, prompt);
      EXPECT_EQ(result.outcome, *c.outcome);
      EXPECT_FALSE(result.stored());
      EXPECT_EQ(result.detail, c.detail == "<path>" ? file.string() : c.detail);
    } else {
      try {
        KeystoreImport().importKeystoreFromPlatformFile(file, prompt);
        // Reports without leaving the test, so the remaining cases still run.
        ADD_FAILURE() << "no error";
      } catch (const KeystoreImportError& error) {
        // The message has to name the file, also when the fault was found deep inside one
        // keystore.
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        EXPECT_EQ(std::optional(error.kind()), c.kind) << error.what();
      } catch (const std::exception& error) {
        ADD_FAILURE() << "not the import's own error: " << error.what();
      }
    }
    // Compares whole rows after each case, so a keystore stored before the failure of a later one
    // in the same file would be noticed.
    EXPECT_EQ(rows(), before);
    fs::remove(file);
  }
  // Without a file there is nothing to ask about: an empty script makes any question a failure.
  ScriptedPrompt none({});
  EXPECT_EQ(KeystoreImport().importKeystoreFromPlatformFile(std::nullopt, none).outcome,
            Outcome::NoFile);
}

// A stored keystore damaged from outside (cut short), first in the wallet's
// order: the wallet password is held against the first one that reads, and
// the import goes on; the damaged row stays as it was.
TEST_F(KeystoreFilesTest, ADamagedFirstStoredKeystoreDoesNotFailTheImport) {
  const std::string body = alice_.toJson().dump();
  // Half of the JSON cannot be parsed, but the row's own hash and priority are intact. Priority 0
  // puts it before Bob, so it is the first one the import comes to.
  db::serviceDb()->keystore().insertOrUpdate(
      db::KeystoreData(alice_.pubHash, 0, body.substr(0, body.size() / 2)));
  store(bob_, 1);
  const Keystore carol = testing::makeKeystore(testing::testPrivateKey(3), kExport);
  const fs::path file = root() / "carol.zorkey";
  writeFile(file, keystoreFile({carol}));
  // kWallet is Bob's password and can be checked against his keystore alone, as Alice's no longer
  // reads.
  ScriptedPrompt prompt({kExport, kWallet});
  const auto result = KeystoreImport().importKeystoreFromPlatformFile(file, prompt);
  EXPECT_EQ(result.outcome, KeystoreImportResult::Outcome::Imported);
  const auto after = rows();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].body, body.substr(0, body.size() / 2)) << "the damaged row untouched";
  EXPECT_EQ(after[2].pubHash, carol.pubHash);
  // Carol was in the file under kExport, so opening with kWallet shows that she was sealed with
  // the password checked against Bob.
  EXPECT_TRUE(opens(Keystore::fromJson(zw::Json::parse(after[2].body)), kWallet));
}

// A file of nearly a million empty objects, within the size an import
// reads, is refused at once, before a single one is read as a keystore:
// it kept a worker busy for hours, then cost most of a gigabyte.
TEST_F(KeystoreFilesTest, AFileOfAMillionEmptyObjectsIsRefusedAtOnce) {
  std::string text = "[{}";
  // The loop below adds three bytes at a time to the first three, so it appends 999,999 more
  // objects and the array holds a million.
  text.reserve(3 * 1000 * 1000);
  while (text.size() < 3 * 1000 * 1000) text += ",{}";
  text += "]";
  const fs::path file = root() / "many.zorkey";
  writeFile(file, text);
  // No answers: the file must be refused before a password is asked for.
  ScriptedPrompt prompt({});
  // A steady clock, so a change of the system time during the test cannot distort the measured
  // span.
  const auto started = std::chrono::steady_clock::now();
  try {
    KeystoreImport().importKeystoreFromPlatformFile(file, prompt);
    ADD_FAILURE() << "no error";
  } catch (const KeystoreImportError& error) {
    EXPECT_EQ(error.kind(), WalletError::Kind::ImportNotKeystores) << error.what();
  }
  // Seconds here, and under the sanitizers; hours before.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(90));
  EXPECT_TRUE(rows().empty());
}

// A file may write a wallet's public-key hash with "0x" and in capitals: it
// is still the wallet the person holds, not a second row of the same key,
// and a new wallet stores it in the one form the wallet looks it up by.
TEST_F(KeystoreFilesTest, AHashWrittenInAnotherFormIsTheSameWallet) {
  using Outcome = KeystoreImportResult::Outcome;
  // Takes its keystore by value, so Alice and Bob keep their usual form for the comparisons. The
  // prefix is added after the change to capitals, which leaves its x small.
  const auto spelt = [](Keystore keystore) {
    std::string upper = keystore.pubHash;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    keystore.pubHash = "0x" + upper;
    return keystore;
  };
  const fs::path file = root() / "spelt.zorkey";
  // The hash inside the file differs as text from the one in the wallet's row; only after both are
  // brought to one form do they match.
  writeFile(file, keystoreFile({spelt(alice_)}));
  store(alice_, 0);
  const auto before = rows();
  ScriptedPrompt held({kWallet, kWallet});
  EXPECT_EQ(KeystoreImport().importKeystoreFromPlatformFile(file, held).outcome,
            Outcome::AlreadyPresent);
  EXPECT_EQ(rows(), before);

  // An empty table again, so the next import stores what it reads instead of finding it present.
  db::serviceDb()->keystore().deleteAll();
  // The same key in two spellings: if copies were compared by their text, two keystores would be
  // left and two rows written.
  writeFile(file, keystoreFile({spelt(bob_), bob_}));
  ScriptedPrompt fresh({kWallet, kWallet});
  const auto result = KeystoreImport().importKeystoreFromPlatformFile(file, fresh);
  EXPECT_EQ(result.outcome, Outcome::Imported);
  ASSERT_EQ(rows().size(), 1u) << "one key, one row";
  EXPECT_EQ(rows()[0].pubHash, bob_.pubHash);
  // The hash stands in the row's column and again inside its body, and both must have the plain
  // form; otherwise the body would disagree with the row that holds it.
  EXPECT_EQ(Keystore::fromJson(zw::Json::parse(rows()[0].body)).pubHash, bob_.pubHash);
}

}  // namespace
}  // namespace zw::wallet
