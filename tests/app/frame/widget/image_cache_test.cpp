#include "frame/widget/image_cache.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <filesystem>

#include "common/loopback_http.h"
#include "support/app_test_support.h"
#include "testnet/scoped_http_client_options.h"
#include "testnet/test_certificate_authority.h"
#include "testnet/test_network.h"

namespace zw::frame {
namespace {

namespace fs = std::filesystem;
using apptest::await;
using testnet::Reply;

std::string png(QColor color, QSize size = QSize(16, 16)) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// An HTTPS server of images, trusted through a test CA, and a cache in a
// folder of its own.
class ImageCacheTest : public ::testing::Test {
 protected:
  ImageCacheTest()
      : options_(trusting(authority_.caFile())),
        https_(authority_.issue()),
        folder_(fs::temp_directory_path() / ("zw-image-cache-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    cache().setFolder(folder_);
    cache().setLimits(ImageCache::Limits());
    cache().clearMemory();
    serve("/red.png", png(Qt::red));
    serve("/green.png", png(Qt::green));
    serve("/blue.png", png(Qt::blue));
  }
  ~ImageCacheTest() override {
    cache().setFolder({});
    cache().setLimits(ImageCache::Limits());
    cache().clearMemory();
    fs::remove_all(folder_);
  }
  static chain::HttpClientOptions trusting(const std::string& ca) {
    chain::HttpClientOptions options = chain::defaultHttpClientOptions();
    options.extraCaFile = ca;
    // As the installed wallet's defaults carry it.
    options.userAgent = "zorwallet/1.0 (device-uuid+device-code)";
    return options;
  }
  static ImageCache& cache() { return ImageCache::instance(); }
  void serve(const std::string& path, const std::string& body, int status = 200) {
    https_.route("GET", path, [body, status](const testnet::RecordedRequest&) {
      return Reply::text(status, "image/png", body);
    });
  }
  QUrl url(const std::string& path) const { return QUrl(QString::fromStdString(https_.url(path))); }
  size_t fetches(const std::string& path) const { return https_.requestsTo(path).size(); }
  static QString failure(const QUrl& url) {
    try {
      await(cache().load(url));
    } catch (const ImageCacheError& e) {
      return QString::fromUtf8(e.what());
    }
    return {};
  }

  testnet::TestCertificateAuthority authority_;
  testnet::ScopedHttpClientOptions options_;
  testnet::TestNetwork https_;
  fs::path folder_;
};

TEST_F(ImageCacheTest, AnImageIsFetchedOnceThenServedFromMemoryAndDisk) {
  const QImage first = await(cache().load(url("/red.png")));
  EXPECT_EQ(first.size(), QSize(16, 16));
  EXPECT_EQ(first.pixelColor(3, 3), QColor(Qt::red));
  await(cache().load(url("/red.png")));
  EXPECT_EQ(fetches("/red.png"), 1u) << "from memory";
  cache().clearMemory();
  const QImage again = await(cache().load(url("/red.png")));
  EXPECT_EQ(again.pixelColor(3, 3), QColor(Qt::red));
  EXPECT_EQ(fetches("/red.png"), 1u) << "from the disk";
  EXPECT_GT(cache().diskUsage(), 0);
}

// A picture's host is whatever the coin list or a notice names: it is not
// told the device's identifiers, which the application's User-Agent carries.
TEST_F(ImageCacheTest, AnImageRequestCarriesNoDeviceIdentifiers) {
  await(cache().load(url("/red.png")));
  const auto requests = https_.requestsTo("/red.png");
  ASSERT_EQ(requests.size(), 1u);
  const std::string agent = requests[0].header("User-Agent").value_or("");
  EXPECT_EQ(agent.find("device-uuid"), std::string::npos) << agent;
}

TEST_F(ImageCacheTest, LoadsOfOneAddressAtOnceShareOneFetch) {
  https_.setReplyDelay(std::chrono::milliseconds(100));
  std::vector<QImage> images(3);
  int done = 0;
  auto load = [&](int i) -> QCoro::Task<void> {
    images[i] = co_await cache().load(url("/green.png"));
    ++done;
  };
  for (int i = 0; i < 3; ++i) load(i);
  ASSERT_TRUE(apptest::waitUntil([&] { return done == 3; }));
  EXPECT_EQ(fetches("/green.png"), 1u);
  for (const QImage& image : images) EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(ImageCacheTest, TheDiskKeepsTheRecentlyUsedWithinItsBound) {
  const qint64 one = static_cast<qint64>(png(Qt::red).size());
  ImageCache::Limits limits;
  limits.diskBytes = 2 * one + one / 2;  // room for two
  limits.memoryBytes = 0;                // every load goes to the disk
  cache().setLimits(limits);
  await(cache().load(url("/red.png")));
  await(cache().load(url("/green.png")));
  await(cache().load(url("/red.png")));  // red is now the more recent
  await(cache().load(url("/blue.png")));
  EXPECT_LE(cache().diskUsage(), limits.diskBytes);
  await(cache().load(url("/red.png")));
  await(cache().load(url("/blue.png")));
  EXPECT_EQ(fetches("/red.png"), 1u);
  EXPECT_EQ(fetches("/blue.png"), 1u);
  await(cache().load(url("/green.png")));
  EXPECT_EQ(fetches("/green.png"), 2u) << "the least recently used went first";
}

TEST_F(ImageCacheTest, RefusesWhatIsNoSafeImage) {
  serve("/missing.png", "", 404);
  serve("/text.png", "<html>not an image</html>");
  serve("/huge.png", png(Qt::red, QSize(4000, 10)));
  serve("/heavy.png", std::string(3 * 1024 * 1024, 'x'));
  // 35 bytes: a GIF whose one frame is 100 x 100 on a canvas of 60000 x 500.
  serve("/wide.gif", std::string("GIF89a\x60\xea\xf4\x01\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                                 "\x2c\x00\x00\x00\x00\x64\x00\x64\x00\x00\x02\x02\x44\x01\x00\x3b",
                                 35));
  const std::vector<std::pair<QUrl, const char*>> table = {
      {url("/missing.png"), "status 404"},
      {url("/text.png"), "not an image"},
      {url("/huge.png"), "not an image"},  // a side past maxSide
      {url("/wide.gif"), "not an image"},  // a canvas past maxSide behind a small frame
      {url("/heavy.png"), ""},             // over maxImageBytes: the fetch fails
      {QUrl("http://img.example/x.png"), "refused"},
      {QUrl("file:///etc/passwd"), "refused"},
      {QUrl("ftp://127.0.0.1/x.png"), "refused"},
  };
  for (const auto& [address, why] : table) {
    const QString error = failure(address);
    EXPECT_FALSE(error.isEmpty()) << address.toString().toStdString();
    EXPECT_TRUE(error.contains(QString::fromLatin1(why))) << error.toStdString();
  }
  EXPECT_EQ(fetches("/heavy.png"), 1u);
  EXPECT_EQ(cache().diskUsage(), 0) << "nothing refused is kept";
  // Qt's allocation limit is one for the whole process: a bound set here
  // held every other reader (a photo with a QR code) to a coin icon's size.
  EXPECT_EQ(QImageReader::allocationLimit(), 128);
}

// Plain http only from this computer, and only while the developer test
// switch is on: an installed wallet takes its pictures over https alone.
TEST(ImageCacheAddressTest, HttpsAnywhereAndPlainHttpOnlyFromThisComputerUnderTheSwitch) {
  const struct {
    const char* address;
    bool withSwitch;
    bool withoutSwitch;
  } table[] = {
      {"https://img.example/a.png", true, true},  {"http://127.0.0.1:8600/a.png", true, false},
      {"http://localhost/a.png", true, false},    {"http://[::1]:80/a.png", true, false},
      {"http://img.example/a.png", false, false}, {"http://127.0.0.2/a.png", false, false},
      {"file:///tmp/a.png", false, false},        {"data:image/png;base64,AA", false, false},
      {"https:///nohost.png", false, false},
  };
  const bool before = loopbackHttpAllowed();
  for (const bool on : {true, false}) {
    setLoopbackHttpAllowed(on);
    for (const auto& row : table) {
      EXPECT_EQ(ImageCache::isAllowed(QUrl(row.address)), on ? row.withSwitch : row.withoutSwitch)
          << row.address << (on ? " with" : " without") << " the switch";
    }
  }
  setLoopbackHttpAllowed(before);
}

}  // namespace
}  // namespace zw::frame
