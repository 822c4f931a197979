/*
 * Runs the Google Drive client against an in-process Drive endpoint and checks both what the
 * client returns and what the endpoint received. The fixture gives client and endpoint the same
 * token, so requests are authorised unless a test builds its own client. The tests cover finding
 * files by name, escaping names in queries, creating a folder and uploading into it, and how
 * failures surface. Where a call must fail before reaching the service, the network's request
 * count shows that nothing was sent.
 */
#include "wallet/cloud_drive/google_drive_client.h"

#include <gtest/gtest.h>

#include "testnet/drive_endpoint.h"
#include "testnet/test_network.h"

namespace zw::wallet {
namespace {

constexpr const char* kToken = "ya29.test-token";

class GoogleDriveClientTest : public ::testing::Test {
 protected:
  testnet::TestNetwork network;
  // Members are initialised in the order declared: the endpoint is mounted on network, and client
  // takes its base URL from drive, so these three cannot be reordered.
  testnet::DriveEndpoint& drive = network.mount<testnet::DriveEndpoint>(kToken);
  GoogleDriveClient client{[] { return std::string(kToken); }, drive.baseUrl()};

  size_t requestCount() const { return network.requests().size(); }
};

TEST_F(GoogleDriveClientTest, ListsEveryUntrashedMatchInReplyOrder) {
  const std::string mine = drive.addFile("Kesto Exports", "application/vnd.google-apps.folder");
  // The trashed folder and the differently named one must both be left out, which leaves two of
  // the four entries.
  drive.addFile("Kesto Exports", "application/vnd.google-apps.folder", /*trashed=*/true);
  drive.addFile("Kesto Backups", "application/vnd.google-apps.folder");
  const std::string otherDevice =
      drive.addFile("Kesto Exports", "application/vnd.google-apps.folder");

  const auto ids = client.getFileIDWithScope("Kesto Exports");
  // ASSERT and not EXPECT, because the lines below index the result.
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], mine);
  EXPECT_EQ(ids[1], otherDevice);
  // Comparing the whole list also shows that the lookup took a single query.
  EXPECT_EQ(drive.queries(), std::vector<std::string>{"name='Kesto Exports' and trashed=false"});
}

TEST_F(GoogleDriveClientTest, NoMatchFailsWithFileNotFound) {
  drive.addFile("Kesto Exports", "application/vnd.google-apps.folder", /*trashed=*/true);
  try {
    client.getFileIDWithScope("Kesto Exports");
    // Reached only if no exception is thrown; without it the test would pass silently.
    FAIL() << "no error";
  } catch (const DriveFileNotFound& error) {
    EXPECT_STREQ(error.what(), "File not found");
  }
}

TEST_F(GoogleDriveClientTest, QuotesAndBackslashesInNamesAreEscaped) {
  // The name it's a\b gains one backslash before the quote and one before its own backslash. The
  // expected text is a raw string, so it reads exactly as sent.
  EXPECT_EQ(GoogleDriveClient::nameQuery("it's a\\b"), R"(name='it\'s a\\b' and trashed=false)");
  const std::string id = drive.addFile("Bob's \\ exports", "application/json");
  const auto ids = client.getFileIDWithScope("Bob's \\ exports");
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0], id);
  // A name that only differs after the quote is not found.
  EXPECT_THROW(client.getFileIDWithScope("Bob's"), DriveFileNotFound);
  // Unescaped, the same name breaks the query, as the service says.
  const auto raw = chain::HttpClient::create()->get(
      drive.baseUrl() + "/drive/v3/files?q=name%3D%27Bob%27s%27%20and%20trashed%3Dfalse",
      {{"Authorization", std::string("Bearer ") + kToken}});
  // The decoded query is name='Bob's' and trashed=false, where the quote after Bob ends the name
  // early and the rest no longer parses.
  EXPECT_EQ(raw.status, 400);
}

TEST_F(GoogleDriveClientTest, FolderThenUploadStoresExactlyTheEncodedBytes) {
  // How the export flow uses the client: find the folder or create it, then
  // upload the file text into it.
  std::optional<std::string> folder;
  // An absent folder is reported by an exception and not by an empty list, so front() is reached
  // only with at least one id.
  try {
    folder = client.getFileIDWithScope("Kesto Backups").front();
  } catch (const DriveFileNotFound&) {
    folder = client.createFolder("Kesto Backups");
  }
  ASSERT_TRUE(folder);
  const std::string text =
      R"([{"crypto":{"cipher":"aes-128-ctr"},"pubHash":"ab12","name":"Zoë's wallet"}])";
  const auto fileId = client.createFileWithCoder<std::string>(
      "backup_20240131235959.zorkey", std::vector<std::string>{*folder}, text,
      GoogleDriveClient::utf8Encoder());
  ASSERT_TRUE(fileId);

  const auto files = drive.files();
  // The folder and the upload, in order of creation; a third entry would mean something was
  // created twice.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].id, *folder);
  EXPECT_EQ(files[0].name, "Kesto Backups");
  EXPECT_EQ(files[0].mimeType, "application/vnd.google-apps.folder");
  EXPECT_EQ(files[1].id, *fileId);
  EXPECT_EQ(files[1].name, "backup_20240131235959.zorkey");
  EXPECT_EQ(files[1].mimeType, "application/json");
  EXPECT_EQ(files[1].parents, std::vector<std::string>{*folder});
  // The ë takes more than one byte in UTF-8, so equality here also shows that the text was not
  // re-encoded on the way.
  EXPECT_EQ(files[1].content, text);
  // The folder is found on the next run.
  EXPECT_EQ(client.getFileIDWithScope("Kesto Backups").front(), folder);
}

TEST_F(GoogleDriveClientTest, UploadWithoutParentsAndWithBinaryContent) {
  std::string content = "--zw_part_ line\r\n--\0 end";
  content.push_back('\0');
  // The bytes are built from iterators, so their length comes from the string and a zero byte does
  // not end them.
  const auto id = client.uploadFile("raw.bin", std::nullopt,
                                    chain::Bytes(content.begin(), content.end()));
  ASSERT_TRUE(id);
  const auto files = drive.files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].parents.empty());
  EXPECT_EQ(files[0].content, content);
}

TEST_F(GoogleDriveClientTest, MalformedTextIsRefusedBeforeAnyRequest) {
  // The last byte, C3, opens a two-byte UTF-8 sequence that never continues.
  EXPECT_THROW(client.createFileWithCoder<std::string>("x.zorkey", std::nullopt,
                                                       std::string("caf\xC3"),
                                                       GoogleDriveClient::utf8Encoder()),
               std::invalid_argument);
  // In order: an overlong form of "/", the surrogate U+D800, a code point just above U+10FFFF, and
  // a continuation byte with no lead byte.
  for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
    EXPECT_THROW(GoogleDriveClient::utf8Encoder()(bad), std::invalid_argument) << bad;
  }
  EXPECT_EQ(requestCount(), 0u);
}

TEST_F(GoogleDriveClientTest, ServiceErrorsAndMissingSignInReachTheCaller) {
  // The endpoint was mounted with kToken, so this token is refused by the service and not by the
  // client.
  GoogleDriveClient stale([] { return std::string("expired"); }, drive.baseUrl());
  try {
    stale.createFolder("Kesto Exports");
    FAIL() << "no error";
  } catch (const DriveError& error) {
    EXPECT_EQ(error.status(), 401);
    EXPECT_NE(std::string(error.what()).find("invalid authentication credentials"),
              std::string::npos)
        << error.what();
  }

  GoogleDriveClient signedOut([]() -> std::string { throw std::runtime_error("not signed in"); },
                              drive.baseUrl());
  // The stale client has already made a request, so the count is compared with this snapshot and
  // not with zero.
  const size_t before = requestCount();
  // The exception from the token callback must come through to the caller, and no request may go
  // out without a token.
  EXPECT_THROW(signedOut.getFileIDWithScope("Kesto Exports"), std::runtime_error);
  EXPECT_EQ(requestCount(), before);
  EXPECT_TRUE(drive.files().empty());
}

}  // namespace
}  // namespace zw::wallet
