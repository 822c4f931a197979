// Links and page messages reach the debug log without anything that opens a
// partner session or signs for the user.
#include "frame/defines/log_redaction.h"

#include <gtest/gtest.h>

namespace zw::frame {
namespace {

const char* const kKey = "4c0883a69102937d6231471b5dbb6204fe5129617082792ae468d01a3f362318";

TEST(LogRedactionTest, SecretsAreMaskedAndTheRestIsKept) {
  struct Case {
    const char* what;
    QString text;
    std::vector<QString> gone;
    std::vector<QString> kept;
  };
  const QString key = QString::fromLatin1(kKey);
  const Case cases[] = {
      {"a session in a bare payload",
       QStringLiteral(R"(type=txDelegate;{"session":"s-123","pull":"https://p.example/1"})"),
       {QStringLiteral("s-123")},
       {QStringLiteral("type=txDelegate"), QStringLiteral("https://p.example/1"),
        QStringLiteral(R"("session":***)")}},
      {"a session in an encoded payload of a link",
       QStringLiteral("zorvane://extinterface?payload=type%3Dcc%3B%7B%22session%22%3A%22s-123%22"
                      "%2C%22scope%22%3A%22https%3A%2F%2Fp.example%22%7D"),
       {QStringLiteral("s-123")},
       {QStringLiteral("zorvane://extinterface?payload="), QStringLiteral("type%3Dcc"),
        QStringLiteral("p.example")}},
      {"a redirect that carries such a link",
       QStringLiteral("https://link.example/r?scheme=zorvane%3A%2F%2Fextinterface%3Fpayload%3D"
                      "type%253Dcc%253B%257B%2522session%2522%253A%2522s-123%2522%257D"),
       {QStringLiteral("s-123")},
       {QStringLiteral("https://link.example/r?scheme=")}},
      {"a parameter named like a secret",
       QStringLiteral("https://p.example/cb?sessionId=s-123&txhash=0xab"),
       {QStringLiteral("s-123")},
       {QStringLiteral("sessionId="), QStringLiteral("txhash=0xab")}},
      {"console text with secrets of several forms",
       QStringLiteral("login token=t-9; privateKey: 'pk-1', \"password\" : \"pw\" done"),
       {QStringLiteral("t-9"), QStringLiteral("pk-1"), QStringLiteral("\"pw\"")},
       {QStringLiteral("login"), QStringLiteral("done")}},
      {"key material without a name",
       QStringLiteral("signing with 0x") + key,
       {key},
       {QStringLiteral("signing with")}},
      {"addresses and hashes shorter than a key stay",
       QStringLiteral("to 0x52908400098527886e0f7030069857d2e4169ee7 tx 0xab12"),
       {},
       {QStringLiteral("0x52908400098527886e0f7030069857d2e4169ee7"), QStringLiteral("0xab12")}},
      {"a word that only contains a secret's name stays",
       QStringLiteral("mysession=open tokens: 3"),
       {},
       {QStringLiteral("mysession=open"), QStringLiteral("tokens: 3")}},
      {"a share link stays as it is",
       QStringLiteral("https://wallet.example/share?wid=000000000001&t=ab&v=10"),
       {},
       {QStringLiteral("https://wallet.example/share?wid=000000000001&t=ab&v=10")}},
  };
  for (const Case& c : cases) {
    const QString shown = redactForLog(c.text);
    for (const QString& gone : c.gone) {
      EXPECT_FALSE(shown.contains(gone)) << c.what << ": " << shown.toStdString();
    }
    for (const QString& kept : c.kept) {
      EXPECT_TRUE(shown.contains(kept)) << c.what << ": " << shown.toStdString();
    }
  }
}

}  // namespace
}  // namespace zw::frame
