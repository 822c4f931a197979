// What a failure's message or a text from outside can carry reaches the
// debug log without anything that opens a partner session, signs for the
// user or signs in for them.
#include "common/log_redaction.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zw {
namespace {

// A private key of the secp256k1 test vectors.
const std::string kKey = "4c0883a69102937d6231471b5dbb6204fe5129617082792ae468d01a3f362318";
// Private keys in wallet import format, uncompressed and compressed, as
// the format's documentation shows them.
const std::string kWif = "5HueCGU8rMjxEXxiPuD5BDku4MkFqeZyd4dZ1jvhTVqvbTLvyTJ";
const std::string kWifCompressed = "KwdMAjGmerYanjeui5SHS7JkmpZvVipYvB2LJGU1ZxJwYvP98617";
// The other leading letters: a compressed main-network key, and the test
// network's uncompressed and compressed keys (each checked against its
// double SHA-256 by hand).
const std::string kWifL = "L1aW4aubDFB7yfras2S1mN3bqg9nwySY8nkoLmJebSLD5BWv3ENZ";
const std::string kWifTest = "92Pg46rUhgTT7romnV7iGW6W1gbGdeezqdbJCzShkCsYNzyyNcc";
const std::string kWifTestCompressed = "cMahea7zqjxrtgAbB7LSGbcQUr1uX1ojuat9jZodMN87JcbXMTcA";

struct Case {
  const char* what;
  std::string text;
  std::vector<std::string> gone;
  std::vector<std::string> kept;
  std::optional<std::string> exact = std::nullopt;
};

void check(const Case& c) {
  const std::string shown = redactForLog(c.text);
  for (const std::string& gone : c.gone) {
    EXPECT_EQ(shown.find(gone), std::string::npos) << c.what << ": " << shown;
  }
  for (const std::string& kept : c.kept) {
    EXPECT_NE(shown.find(kept), std::string::npos) << c.what << ": " << shown;
  }
  if (c.exact) {
    EXPECT_EQ(shown, *c.exact) << c.what;
  }
}

TEST(LogRedactionTest, LinksKeepTheirShapeAndLoseTheirSecrets) {
  const std::vector<Case> cases = {
      {"a deep link whose payload carries a session",
       "zorvane://extinterface?payload=type%3Dcc%3B%7B%22session%22%3A%22s-123%22"
       "%2C%22scope%22%3A%22https%3A%2F%2Fp.example%22%7D",
       {"s-123"},
       {"zorvane://extinterface?payload=", "type%3Dcc", "p.example"}},
      {"the same payload given bare",
       R"(type=txDelegate;{"session":"s-123","pull":"https://p.example/1"})",
       {"s-123"},
       {"type=txDelegate", "https://p.example/1"},
       R"(type=txDelegate;{"session":***,"pull":"https://p.example/1"})"},
      {"a redirect link that carries such a deep link",
       "https://link.example/r?scheme=zorvane%3A%2F%2Fextinterface%3Fpayload%3D"
       "type%253Dcc%253B%257B%2522session%2522%253A%2522s-123%2522%257D",
       {"s-123"},
       {"https://link.example/r?scheme="}},
      {"a parameter named like a secret, whatever it holds",
       "https://p.example/cb?sessionId=s-123&txhash=0xab&Token=t%20t",
       {"s-123", "t%20t"},
       {},
       "https://p.example/cb?sessionId=***&txhash=0xab&Token=***"},
      {"a parameter whose name is spelled with escapes",
       "https://p.example/cb?session%5Fid=s-1&to%6Ben=t-2&page=2",
       {"s-1", "t-2"},
       {},
       "https://p.example/cb?session%5Fid=***&to%6Ben=***&page=2"},
      {"a request's address inside a failure's sentence",
       "GET https://gw.example/v1/rpc?access_token=t-9&page=2 failed: 502 Bad Gateway",
       {"t-9"},
       {"https://gw.example/v1/rpc?access_token=", "&page=2", " failed: 502 Bad Gateway"}},
      {"a pull address whose query holds JSON with a key",
       "pull https://p.example/pull?data=%7B%22privateKey%22%3A%22pk-1%22%7D&n=1 refused",
       {"pk-1"},
       {"https://p.example/pull?data=", "&n=1 refused"}},
      {"a callback address on the loopback host without a scheme's slashes",
       "callback failed : localhost:8600/cb?session=s-77 timed out",
       {"s-77"},
       {"callback failed : localhost:8600/cb?session=", " timed out"}},
      {"a share link carries no secret and stays as written",
       "https://wallet.example/"
       "share?wid=000000000001&t=52908400098527886e0f7030069857d2e4169ee7&v=a",
       {},
       {},
       "https://wallet.example/"
       "share?wid=000000000001&t=52908400098527886e0f7030069857d2e4169ee7&v=a"},
      {"a user name and password in front of the host",
       "POST https://deploy:pw-1@gw.example:8443/v1/init?x=1 failed",
       {"deploy", "pw-1"},
       {},
       "POST https://***@gw.example:8443/v1/init?x=1 failed"},
      {"an @ in a path or a mail address is no user information",
       "https://gw.example/a@b mailto:someone@example.org",
       {},
       {},
       "https://gw.example/a@b mailto:someone@example.org"},
      {"a page's fragment whose parameter holds a payload with a session",
       "https://p.example/app#data=type%3Dcc%3B%7B%22session%22%3A%22s-5%22%7D&step=2",
       {"s-5"},
       {"https://p.example/app#data=", "&step=2"}},
      {"a fragment route with a query of its own after the page's query",
       "https://p.example/app?lang=ko#/sign?payload=%7B%22authKey%22%3A%22a-6%22%7D&token=t-7",
       {"a-6", "t-7"},
       {"https://p.example/app?lang=ko#/sign?payload=", "&token="}},
      {"a fragment that names a place in the page stays as written",
       "https://docs.example/guide?v=2#section-3",
       {},
       {},
       "https://docs.example/guide?v=2#section-3"},
      {"a payment link's values, spelled with plus signs, stay as written",
       "zorvane://transaction?wid=000000000001&t=0xab&v=0x10&memo=a+b",
       {},
       {},
       "zorvane://transaction?wid=000000000001&t=0xab&v=0x10&memo=a+b"},
  };
  for (const Case& c : cases) check(c);
}

TEST(LogRedactionTest, KeysPasswordsAndTokensAreMaskedWhereverTheyStand) {
  const std::vector<Case> cases = {
      {"a private key without a name",
       "signing with 0x" + kKey + " now",
       {kKey},
       {"signing with", " now"},
       "signing with *** now"},
      {"a derived key of 128 digits in capitals",
       "derived " + std::string(128, 'A'),
       {std::string(64, 'A')},
       {"derived "}},
      {"a password in JSON",
       R"({"name":"w1","password":"pw-1","n":2})",
       {"pw-1"},
       {R"("name":"w1")", R"("n":2)"},
       R"({"name":"w1","password":***,"n":2})"},
      {"the start-up request's push token",
       R"({"v_push_token":"pt-1","v_os":"linux"})",
       {"pt-1"},
       {R"("v_os":"linux")"}},
      {"a password holding quotes and blanks",
       R"({"password" : "a \"b\" c", "ok":true})",
       {R"(\"b\")", R"( c")"},
       {R"("ok":true)"}},
      {"JSON quoted inside a reply's JSON",
       R"({"echo":"{\"password\":\"pw-2\"}"})",
       {"pw-2"},
       {"echo"}},
      {"a quoted password cut off by a clipped message",
       R"(reply {"password":"pw-3... (900)",
       {"pw-3"},
       {"reply "}},
      {"names in several spellings",
       "login token=t-9; privateKey: 'pk-1', PASSWORD = pw-4 done",
       {"t-9", "pk-1", "pw-4"},
       {"login", "done"}},
      {"a partner's session token",
       R"({"authKey":")" + kKey + R"(","serviceId":"s"})",
       {kKey},
       {R"("serviceId":"s")"}},
      {"a bearer token in a header",
       "Authorization: Bearer ya29.tok-1 sent",
       {"ya29", "tok-1"},
       {"sent"}},
      {"a session header",
       "session: s-9\nUser-Agent: zorwallet",
       {"s-9"},
       {"User-Agent: zorwallet"}},
      {"a mnemonic and a seed",
       R"({"mnemonic":"abandon ability able","seed":"00ff"})",
       {"abandon", "00ff"},
       {}},
      {"a secret whose value is an object or a list, nested and holding brackets",
       R"({"session":{"id":"s-1","k":{"x":"}"}},"seed":["abandon","ab]le"],"n":2})",
       {"s-1", "abandon", "ab]le", R"("}")"},
       {},
       R"({"session":***,"seed":***,"n":2})"},
      {"an object never closed, as in a clipped message",
       R"(reply {"session":{"id":"s-2"... (900))",
       {"s-2"},
       {"reply "}},
      {"keys in wallet import format",
       "wif " + kWif + " or " + kWifCompressed + ".",
       {kWif, kWifCompressed},
       {"wif ", " or ", "."}},
      {"keys in wallet import format of every leading letter",
       kWifL + " " + kWifTest + " " + kWifTestCompressed,
       {kWifL, kWifTest, kWifTestCompressed},
       {},
       "*** *** ***"},
      {"every other secret's name",
       R"({"session_id":"s-1","refresh_token":"r-2","auth_key":"a-3","private_key":"p-4",)"
       R"("passphrase":"pp-5","pin":"1234","secret":"x-6","client_secret":"cs-7"})",
       {"s-1", "r-2", "a-3", "p-4", "pp-5", "1234", "x-6", "cs-7"},
       {},
       R"({"session_id":***,"refresh_token":***,"auth_key":***,"private_key":***,)"
       R"("passphrase":***,"pin":***,"secret":***,"client_secret":***})"},
      {"a basic credential in a header",
       "Authorization: Basic dXNlcjpwYXNz sent",
       {"dXNlcjpwYXNz"},
       {},
       "Authorization: *** sent"},
      {"addresses and hashes shorter than a key stay",
       "to 0x52908400098527886e0f7030069857d2e4169ee7 btc 1BvBMSEYstWetqTFn5Au4m4GFg7xJaNVN2 "
       "tx 0xab12",
       {},
       {"0x52908400098527886e0f7030069857d2e4169ee7", "1BvBMSEYstWetqTFn5Au4m4GFg7xJaNVN2",
        "0xab12"}},
      {"a word that only contains a secret's name stays",
       "mysession=open tokens: 3 [PasswordSheet] register : seeded",
       {},
       {},
       "mysession=open tokens: 3 [PasswordSheet] register : seeded"},
      {"a name without a value stays", "the password was wrong", {}, {}, "the password was wrong"},
  };
  for (const Case& c : cases) check(c);
}

}  // namespace
}  // namespace zw
