// TLS is always verified: a server is reached only when its certificate
// chains to a trusted CA and names the host; an extra CA is trusted only when
// configured. A failed verification writes "[BadCertificate] host:port".
#include <gtest/gtest.h>

#include <array>
#include <mutex>

#include "chain_client/http/http_client.h"
#include "chain_client/protocol/web3_service.h"
#include "common/log.h"
#include "testnet/scoped_http_client_options.h"
#include "testnet/test_certificate_authority.h"
#include "testnet/test_network.h"
#include "testnet/zor_node.h"

namespace zw::chain {
namespace {

using testnet::CertificateRequest;
using testnet::RecordedRequest;
using testnet::Reply;
using testnet::TestCertificateAuthority;
using testnet::TestNetwork;
using testnet::TlsIdentity;

// Collects every line that reaches the log sink while every switch is off:
// the certificate line must be written even then.
class SwitchesOffCapture {
 public:
  // The old state of each channel is saved in kChannels order before the channel is switched off,
  // so was_[i] belongs to kChannels[i] when the destructor puts it back.
  SwitchesOffCapture() {
    for (const LogChannel c : kChannels) {
      was_.push_back(isLogEnabled(c));
      setLogEnabled(c, false);
    }
    // The sink keeps a raw pointer to this object, so it must be gone before text_ and mutex_ are
    // destroyed. The lock lets a line be written on one thread while the test reads the text on
    // another.
    setLogSink([this](LogChannel, std::string_view line) {
      std::lock_guard lock(mutex_);
      text_.append(line).push_back('\n');
    });
  }
  ~SwitchesOffCapture() {
    // Taking the sink down comes first: once the channels are restored, lines logged later must
    // not reach a half-destroyed capture.
    setLogSink(nullptr);
    for (size_t i = 0; i < kChannels.size(); ++i) setLogEnabled(kChannels[i], was_[i]);
  }
  bool contains(const std::string& needle) const {
    std::lock_guard lock(mutex_);
    return text_.find(needle) != std::string::npos;
  }
  std::string text() const {
    std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  static constexpr std::array<LogChannel, 5> kChannels{LogChannel::Main, LogChannel::ZorKey,
                                                       LogChannel::Web3Zor, LogChannel::Web3Eth,
                                                       LogChannel::Btc};
  std::vector<bool> was_;
  mutable std::mutex mutex_;
  std::string text_;
};

TEST(Https, CertificateVerificationTable) {
  TestCertificateAuthority ca;
  // This CA is never configured as trusted; it only signs the certificate of one row.
  TestCertificateAuthority otherCa;
  enum class Trust { SystemOnly, TestCa, MissingFile };
  struct Case {
    const char* name;
    TlsIdentity identity;
    Trust trust;
    bool reaches;
  };
  const Case cases[] = {
      {"signed by the test CA, CA not configured", ca.issue(), Trust::SystemOnly, false},
      {"signed by the test CA, CA configured", ca.issue(), Trust::TestCa, true},
      {"self-signed, test CA configured", TestCertificateAuthority::selfSigned(), Trust::TestCa,
       false},
      {"signed by another CA", otherCa.issue(), Trust::TestCa, false},
      {"issued for another host", ca.issue(CertificateRequest{{"10.9.8.7"}, {"node.example"}}),
       Trust::TestCa, false},
      {"expired",
       ca.issue(
           CertificateRequest{{"127.0.0.1"}, {}, std::chrono::hours(-48), std::chrono::hours(-24)}),
       Trust::TestCa, false},
      {"not yet valid",
       ca.issue(CertificateRequest{{"127.0.0.1"}, {}, std::chrono::hours(24), std::chrono::hours(48)}),
       Trust::TestCa, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestNetwork network(c.identity);
    network.route("GET", "/hello",
                  [](const RecordedRequest&) { return Reply::text(200, "text/plain", "hello"); });
    HttpClientOptions options;
    options.connectTimeout = std::chrono::seconds(5);
    options.totalTimeout = std::chrono::seconds(10);
    // The SystemOnly row leaves extraCaFile at its default, which is how it differs from the
    // second row, whose certificate also comes from ca.
    if (c.trust == Trust::TestCa) options.extraCaFile = ca.caFile();
    const auto client = HttpClient::create(options);

    // A new capture for each row keeps one row's certificate line from satisfying the check of the
    // next.
    SwitchesOffCapture log;
    if (c.reaches) {
      const HttpResponse response = client->get(network.url("/hello"));
      EXPECT_EQ(response.status, 200);
      EXPECT_EQ(response.body, "hello");
      EXPECT_FALSE(log.contains("[BadCertificate]"));
      continue;
    }
    try {
      client->get(network.url("/hello"));
      // A non-fatal failure, so the log and request checks below still run and the table goes on
      // to its next row.
      ADD_FAILURE() << "reached a server that must not verify";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), HttpError::Kind::BadCertificate) << e.what();
    }
    EXPECT_TRUE(log.contains("[BadCertificate] " + network.hostPort())) << log.text();
    // The connection has to end during the handshake: the server must not have seen even the
    // request line.
    EXPECT_TRUE(network.requests().empty());
  }
}

TEST(Https, UnreadableCaFileFailsTheRequest) {
  TestCertificateAuthority ca;
  TestNetwork network(ca.issue());
  HttpClientOptions options;
  options.extraCaFile = "/nonexistent/zw-ca.pem";
  try {
    // Creation and request share the try block, so the test accepts the error from either step.
    HttpClient::create(options)->get(network.url("/"));
    FAIL() << "no failure";
  } catch (const HttpError& e) {
    // A CA file that cannot be read is a Tls error, kept apart from BadCertificate, which stands
    // for a server that did not verify.
    EXPECT_EQ(e.kind(), HttpError::Kind::Tls);
    EXPECT_NE(std::string(e.what()).find("/nonexistent/zw-ca.pem"), std::string::npos);
  }
}

TEST(Https, ChainClientReachesANodeTrustedThroughTheProcessDefaults) {
  TestCertificateAuthority ca;
  TestNetwork network(ca.issue());
  auto& node = network.mount<testnet::ZorNode>();
  // The service is built before the defaults change and is never rebuilt, so the later success
  // shows that the options are looked up after construction.
  Web3Service service(node.url(), "");

  EXPECT_THROW(service.zor().getBalance(testnet::ZorNode::kAccount), HttpError);

  // Starting from a copy of the current defaults changes the CA file alone and keeps the other
  // settings.
  HttpClientOptions options = defaultHttpClientOptions();
  options.extraCaFile = ca.caFile();
  testnet::ScopedHttpClientOptions trusted(options);
  EXPECT_EQ(service.zor().getBalance(testnet::ZorNode::kAccount).getBalance(),
            BigInt("1000000000000000000"));
  // The calls above went through one-off clients; this repeats the check through a held client,
  // created while the extra CA is in the defaults.
  service.open();
  EXPECT_EQ(service.zor().getTransactionCount(testnet::ZorNode::kAccount).getCount(), 5);
  service.close();
}

}  // namespace
}  // namespace zw::chain
