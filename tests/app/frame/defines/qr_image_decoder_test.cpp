#include "frame/defines/qr_image_decoder.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <random>

#include "support/qr_images.h"

namespace zw::frame {
namespace {

namespace fs = std::filesystem;
using Kind = QrDecodeError::Kind;

// The texts a person may hold up: links of every kind the wallet takes, a
// private key (WIF), a bare address, text beyond ASCII.
const QString kTexts[] = {
    QStringLiteral("zorvane://transaction?wid=000000000001&t=0x12ab&v=1.5"),
    QStringLiteral("type=cc;{\"session\":\"s1\",\"url\":\"https://partner.test/cb\"}"),
    QStringLiteral("https://wallet.zorvane.test/share?wid=010000000002&to=0xabc"),
    QStringLiteral("https://link.zorvane.test/r/abc?x=1"),
    QStringLiteral("5HueCGU8rMjxEXxiPuD5BDku4MkFqeZyd4dZ1jvhTVqvbTLvyTJ"),
    QStringLiteral("0x3c44cdddb6a900fa2b585dd299e03d12fa4293bc"),
    QStringLiteral("지갑 주소 ✓"),
};

Kind kindOf(const std::function<void()>& decode) {
  try {
    decode();
  } catch (const QrDecodeError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no QrDecodeError";
  return Kind::NoCode;
}

uint32_t crc32(const QByteArray& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

QByteArray pngChunk(const char* type, const QByteArray& data) {
  QByteArray chunk(4, '\0');
  qToBigEndian<quint32>(static_cast<quint32>(data.size()), chunk.data());
  QByteArray body = QByteArray(type) + data;
  QByteArray crc(4, '\0');
  qToBigEndian<quint32>(crc32(body), crc.data());
  return chunk + body + crc;
}

// A PNG whose header states `width` × `height` and whose data is an empty
// stream: a decoder that trusts the header allocates the whole picture.
QByteArray pngHeaderOnly(quint32 width, quint32 height) {
  QByteArray header(13, '\0');
  qToBigEndian<quint32>(width, header.data());
  qToBigEndian<quint32>(height, header.data() + 4);
  header[8] = 8;  // bit depth
  header[9] = 0;  // greyscale
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
         pngChunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
         pngChunk("IEND", {});
}

// A GIF of one 1 x 1 frame on a screen of `width` x `height`: its frame is
// what a reader announces, its screen what read() allocates.
QByteArray gifOnScreen(quint16 width, quint16 height) {
  QByteArray gif("GIF89a", 6);
  QByteArray screen(4, '\0');
  qToLittleEndian<quint16>(width, screen.data());
  qToLittleEndian<quint16>(height, screen.data() + 2);
  gif += screen;
  gif += QByteArray(
      "\x80\x00\x00"
      "\x00\x00\x00\xff\xff\xff",
      9);                                                             // two colours
  gif += QByteArray("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);  // the frame
  gif += QByteArray("\x02\x02\x44\x01\x00\x3b", 6);
  return gif;
}

TEST(QrImageDecoderTest, ReadsEveryTextBackFromPngJpegAndGif) {
  for (const QString& text : kTexts) {
    const QImage image = apptest::qrImage(text);
    for (const char* format : {"png", "jpeg", "gif"}) {
      SCOPED_TRACE(std::string(format) + " " + text.toStdString());
      EXPECT_EQ(QrImageDecoder::decodeBytes(apptest::encodeImage(image, format)), text);
    }
  }
}

TEST(QrImageDecoderTest, RefusesWhatIsNotAPictureOfAQrCode) {
  const QByteArray qrPng = apptest::encodeImage(apptest::qrImage(kTexts[0]), "png");
  const QImage blank = [] {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
  }();
  const std::vector<std::tuple<std::string, QByteArray, std::vector<Kind>>> cases = {
      {"text", QByteArray("zorvane://transaction?wid=1"), {Kind::NotAnImage}},
      {"empty", QByteArray(), {Kind::NotAnImage}},
      // A picture format the dialog does not offer is not read either.
      {"bmp", apptest::encodeImage(apptest::qrImage(kTexts[0]), "bmp"), {Kind::NotAnImage}},
      {"png without a code", apptest::encodeImage(blank, "png"), {Kind::NoCode}},
      {"product code", apptest::encodeImage(apptest::productCodeImage(), "png"), {Kind::NoCode}},
      // Cut short: whatever part decodes holds no complete code.
      {"truncated png", qrPng.left(qrPng.size() / 2), {Kind::Damaged, Kind::NoCode}},
      {"png header only", qrPng.left(40), {Kind::Damaged, Kind::NoCode}},
  };
  for (const auto& [name, bytes, kinds] : cases) {
    SCOPED_TRACE(name);
    const Kind kind = kindOf([&] { QrImageDecoder::decodeBytes(bytes); });
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << static_cast<int>(kind);
  }
}

// A photo within the pixel bound reads whatever its depth (16 bits a
// channel: eight bytes a pixel), and reading it bounds no other reader: Qt's
// allocation limit is one setting for the whole process.
TEST(QrImageDecoderTest, ADeepPictureWithinTheBoundReadsAndBoundsNoOtherReader) {
  const int before = QImageReader::allocationLimit();
  const QImage deep =
      apptest::qrImage(kTexts[0]).scaled(3500, 3500).convertToFormat(QImage::Format_RGBX64);
  EXPECT_EQ(QrImageDecoder::decodeBytes(apptest::encodeImage(deep, "png")), kTexts[0]);
  EXPECT_EQ(QImageReader::allocationLimit(), before);
}

TEST(QrImageDecoderTest, HeadersBeyondTheBoundsAreRefusedBeforeDecoding) {
  const QrDecodeLimits limits;
  const std::vector<std::tuple<quint32, quint32, Kind>> cases = {
      {30000, 30000, Kind::TooLarge},
      {static_cast<quint32>(limits.maxSide) + 1, 16, Kind::TooLarge},
      {16, static_cast<quint32>(limits.maxSide) + 1, Kind::TooLarge},
      {5000, 5000, Kind::TooLarge},  // each side fits, the pixel count does not
      // Within the bounds: decoded, and the missing pixels fail it.
      {4000, 4000, Kind::Damaged},
  };
  for (const auto& [width, height, expected] : cases) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    EXPECT_EQ(kindOf([&] { QrImageDecoder::decodeBytes(pngHeaderOnly(width, height)); }), expected);
  }
  // 35 bytes each: a small frame on a screen past the bounds.
  const std::vector<std::tuple<quint16, quint16, Kind>> screens = {
      {5600, 5600, Kind::TooLarge},  // each side fits, the pixel count does not
      {2000, 16000, Kind::TooLarge},
      {64, 64, Kind::NoCode},  // within the bounds: decoded, and no code in it
  };
  for (const auto& [width, height, expected] : screens) {
    SCOPED_TRACE("gif screen " + std::to_string(width) + "x" + std::to_string(height));
    EXPECT_EQ(kindOf([&] { QrImageDecoder::decodeBytes(gifOnScreen(width, height)); }), expected);
  }
}

TEST(QrImageDecoderTest, FilesAreBoundedInBytesAndRecognisedByContent) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const fs::path folder = temp.path().toStdString();
  const QByteArray png = apptest::encodeImage(apptest::qrImage(kTexts[0]), "png");
  apptest::writeFile(folder / "code.png", png);
  apptest::writeFile(folder / "code.txt", png);  // the name plays no part
  apptest::writeFile(folder / "notes.png", QByteArray("not a picture"));
  fs::create_directories(folder / "folder.png");

  EXPECT_EQ(QrImageDecoder::decodeFile(folder / "code.png"), kTexts[0]);
  EXPECT_EQ(QrImageDecoder::decodeFile(folder / "code.txt"), kTexts[0]);
  QrDecodeLimits small;
  small.maxBytes = png.size() - 1;
  const std::vector<std::tuple<std::string, fs::path, QrDecodeLimits, Kind>> cases = {
      {"text named png", folder / "notes.png", {}, Kind::NotAnImage},
      {"missing", folder / "missing.png", {}, Kind::Unreadable},
      {"folder", folder / "folder.png", {}, Kind::Unreadable},
      {"over the byte bound", folder / "code.png", small, Kind::TooLarge},
  };
  for (const auto& [name, path, limits, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(kindOf([&] { QrImageDecoder::decodeFile(path, limits); }), expected);
  }
}

TEST(QrImageDecoderTest, CameraFramesReportEveryFormatAndWhetherItIsAQrCode) {
  const auto qr = QrImageDecoder::scanImage(apptest::qrImage(kTexts[1]));
  ASSERT_TRUE(qr);
  EXPECT_TRUE(qr->isQr);
  EXPECT_EQ(qr->text, kTexts[1]);
  EXPECT_EQ(qr->format, "QRCode");

  const auto product = QrImageDecoder::scanImage(apptest::productCodeImage());
  ASSERT_TRUE(product);
  EXPECT_FALSE(product->isQr);
  EXPECT_EQ(product->text, "5901234123457");

  QImage blank(120, 120, QImage::Format_RGB32);
  blank.fill(Qt::white);
  EXPECT_FALSE(QrImageDecoder::scanImage(blank));
  EXPECT_FALSE(QrImageDecoder::scanImage(QImage()));
}

}  // namespace
}  // namespace zw::frame
