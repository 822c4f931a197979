#include "frame/widget/pdf_view_widget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>

#include "common/loopback_http.h"
#include "frame/defines/pdf_file_cache.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/navigator.h"
#include "frame/widget/pinned_notice.h"
#include "frame/widget/ports.h"
#include "support/app_test_support.h"
#include "testnet/scoped_http_client_options.h"
#include "testnet/test_certificate_authority.h"
#include "testnet/test_network.h"

namespace zw::frame {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using apptest::await;
using apptest::waitUntil;
using testnet::Reply;

const std::string kPdf = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << >>\n%%EOF\n";

TEST(PdfFileCacheTest, OnlyADocumentThatBeginsWithThePdfSignatureIsKept) {
  const std::vector<std::pair<QByteArray, bool>> cases = {
      {"%PDF-1.7\n...", true},
      {"%PDF-", true},
      {"%PDF", false},
      {" %PDF-1.4", false},
      {"%pdf-1.4", false},
      {"<!doctype html><title>Not found</title>", false},
      {"", false},
      {QByteArray("\x89PNG\r\n\x1a\n", 8), false},
  };
  for (const auto& [bytes, pdf] : cases) {
    EXPECT_EQ(PdfFileCache::isPdf(bytes), pdf) << bytes.toStdString();
  }
}

TEST(PdfFileCacheTest, OnlyHttpsIsFetchedAndPlainHttpOnlyFromLoopbackWhenAllowed) {
  const std::vector<std::tuple<QString, bool, bool>> cases = {
      // address, allowed with the loopback switch off, with it on
      {"https://docs.zorvane.test/guide.pdf", true, true},
      {"HTTPS://docs.zorvane.test/guide.pdf", true, true},
      {"http://docs.zorvane.test/guide.pdf", false, false},
      {"http://127.0.0.1:8600/guide.pdf", false, true},
      {"http://localhost/guide.pdf", false, true},
      {"file:///home/u/guide.pdf", false, false},
      {"ftp://docs.zorvane.test/guide.pdf", false, false},
      {"javascript:alert(1)", false, false},
      {"https:///guide.pdf", false, false},
  };
  for (const auto& [address, off, on] : cases) {
    SCOPED_TRACE(address.toStdString());
    setLoopbackHttpAllowed(false);
    EXPECT_EQ(PdfFileCache::isAllowed(QUrl(address)), off);
    setLoopbackHttpAllowed(true);
    EXPECT_EQ(PdfFileCache::isAllowed(QUrl(address)), on);
  }
}

// The system's viewer replaced: remembers what it was given.
class RecordingOpener : public DocumentOpener {
 public:
  void open(const QString& path, std::function<void()> failed) override {
    opened.push_back(path);
    if (!shows) failed();
  }
  std::vector<QString> opened;
  // False: as when "xdg-open" is missing or finds no viewer.
  bool shows = true;
};

// A page on a navigator, an HTTPS server of documents trusted through a
// test CA, and a cache in a folder of its own.
class PdfViewWidgetTest : public ::testing::Test {
 protected:
  PdfViewWidgetTest()
      : options_(trusting(authority_.caFile())),
        https_(authority_.issue()),
        navigator_(RouteTable{{"/", [] { return new QLabel("home"); }}}),
        folder_(fs::temp_directory_path() / ("zw-pdf-cache-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    PdfFileCache::setFolder(folder_);
    provide<DocumentOpener>(navigator_, opener_);
    navigator_.resize(480, 720);
    navigator_.show();
    navigator_.reset("/");
    Feedback::instance().dismiss();
  }
  ~PdfViewWidgetTest() override {
    navigator_.reset("/");
    apptest::spin(std::chrono::milliseconds(10));
    PdfFileCache::setFolder({});
    fs::remove_all(folder_);
    Feedback::instance().dismiss();
  }
  static chain::HttpClientOptions trusting(const std::string& ca) {
    chain::HttpClientOptions options = chain::defaultHttpClientOptions();
    options.extraCaFile = ca;
    return options;
  }
  void serve(const std::string& path, const std::string& body, int status = 200) {
    https_.route("GET", path, [body, status](const testnet::RecordedRequest&) {
      return Reply::text(status, "application/pdf", body);
    });
  }
  QUrl url(const std::string& path) const { return QUrl(QString::fromStdString(https_.url(path))); }
  size_t fetches(const std::string& path) const { return https_.requestsTo(path).size(); }
  // Opens the page for `uri` and waits until it has closed itself.
  void openAndWait(const QUrl& uri) {
    bool closed = false;
    auto flow = [&]() -> QCoro::Task<void> {
      co_await PdfViewWidget::open(uri, QStringLiteral("Guide"), &navigator_);
      closed = true;
    };
    auto running = flow();
    EXPECT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_EQ(navigator_.routeNames(), QStringList{"/"});
  }
  QString toast() const {
    const auto& current = Feedback::instance().current();
    return current ? current->text : QString();
  }

  testnet::TestCertificateAuthority authority_;
  testnet::ScopedHttpClientOptions options_;
  testnet::TestNetwork https_;
  Navigator navigator_;
  fs::path folder_;
  std::shared_ptr<RecordingOpener> opener_ = std::make_shared<RecordingOpener>();
};

TEST_F(PdfViewWidgetTest, ARemoteDocumentIsFetchedOnceKeptPrivateAndHandedToTheViewer) {
  serve("/guide.pdf", kPdf);
  openAndWait(url("/guide.pdf"));
  ASSERT_EQ(opener_->opened.size(), 1u);
  const fs::path cached = opener_->opened[0].toStdString();
  EXPECT_EQ(cached.parent_path(), folder_);
  EXPECT_EQ(apptest::readText(cached), kPdf);
  EXPECT_EQ(fs::status(cached).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(folder_).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(Feedback::instance().isShow());

  // The second time it comes from the cache.
  openAndWait(url("/guide.pdf"));
  EXPECT_EQ(fetches("/guide.pdf"), 1u);
  ASSERT_EQ(opener_->opened.size(), 2u);
  EXPECT_EQ(opener_->opened[1], opener_->opened[0]);
}

// A person shown the cached file (no viewer opened it) finds which document
// it is by its name; whatever the address holds, the file stays a plain
// file of the cache's folder.
TEST_F(PdfViewWidgetTest, TheCachedFileIsNamedAfterTheDocumentAndStaysInItsFolder) {
  const struct {
    const char* served;
    const char* asked;
    const char* begins;  // the cached file's name
  } rows[] = {
      {"/docs/whitepaper_en.pdf", "/docs/whitepaper_en.pdf", "whitepaper_en-"},
      {"/docs/guide (v2).PDF", "/docs/guide%20(v2).PDF", "guide__v2_-"},
      {"/docs/a;rm -rf ~.pdf", "/docs/a%3Brm%20-rf%20~.pdf", "a_rm_-rf__-"},
      {"/docs/..%2Fhome.pdf", "/docs/..%252Fhome.pdf", "_2Fhome-"},
      {"/docs/.hidden.pdf", "/docs/.hidden.pdf", "hidden-"},
      // A Korean name stays readable; an override that would turn it round
      // does not reach the name.
      {"/docs/지갑_안내서.pdf", "/docs/%EC%A7%80%EA%B0%91_%EC%95%88%EB%82%B4%EC%84%9C.pdf",
       "지갑_안내서-"},
      {"/docs/\u202egpj.pdf", "/docs/%E2%80%AEgpj.pdf", "_gpj-"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.asked);
    serve(row.served, kPdf);
    const size_t before = opener_->opened.size();
    openAndWait(url(row.asked));
    ASSERT_EQ(opener_->opened.size(), before + 1) << toast().toStdString();
    const fs::path cached = opener_->opened.back().toStdString();
    EXPECT_EQ(cached.parent_path(), folder_);
    EXPECT_TRUE(cached.filename().string().starts_with(row.begins)) << cached;
    EXPECT_EQ(cached.extension(), ".pdf");
    EXPECT_TRUE(fs::is_regular_file(cached));
  }
}

TEST_F(PdfViewWidgetTest, WhatCannotBeShownClosesThePageWithAMessageAndOpensNothing) {
  serve("/page.pdf", "<!doctype html><p>Sign in first</p>");
  serve("/gone.pdf", kPdf, 404);
  // A port of this machine where nothing listens any more.
  const QUrl unreachable = [] {
    const testnet::TestNetwork gone;
    return QUrl(QString::fromStdString(gone.url("/guide.pdf")));
  }();
  const std::vector<std::tuple<std::string, QUrl, QString, std::chrono::milliseconds>> cases = {
      {"not a pdf", url("/page.pdf"), tr_("pdf_not_downloaded"), 1000ms},
      {"status 404", url("/gone.pdf"), tr_("pdf_not_downloaded"), 1000ms},
      {"nothing listening", unreachable, tr_("pdf_not_downloaded"), 1000ms},
      {"plain http", QUrl("http://docs.zorvane.test/guide.pdf"), tr_("pdf_not_downloaded"), 1000ms},
      {"local file", QUrl::fromLocalFile("/home/u/guide.pdf"), tr_("not_supported"), 500ms},
      {"other scheme", QUrl("ftp://docs.zorvane.test/guide.pdf"), tr_("not_supported"), 500ms},
  };
  for (const auto& [name, uri, message, askedFor] : cases) {
    SCOPED_TRACE(name);
    Feedback::instance().dismiss();
    openAndWait(uri);
    EXPECT_EQ(toast(), message);
    // An error, which stays until it can have been read: it was a plain
    // toast gone after the call's own half or whole second.
    if (Feedback::instance().current()) {
      EXPECT_EQ(Feedback::instance().current()->kind, Feedback::Kind::Error);
      EXPECT_GE(Feedback::instance().current()->duration, 5000ms);
      EXPECT_GT(Feedback::instance().current()->duration, askedFor);
    }
  }
  // Still there well after the second the page asked for.
  apptest::spin(1500ms);
  EXPECT_EQ(toast(), tr_("not_supported"));
  EXPECT_TRUE(opener_->opened.empty());
  std::error_code ec;
  EXPECT_TRUE(fs::is_empty(folder_, ec) || !fs::exists(folder_));
}

// No viewer ("xdg-open" missing, or it found none): the page closes all
// the same, and a notice that stays says why nothing opened and where the
// document is (nothing at all showed).
TEST_F(PdfViewWidgetTest, WithoutAViewerThePageClosesAndSaysWhereTheDocumentIs) {
  serve("/guide.pdf", kPdf);
  PinnedNotice::instance().dismiss();
  opener_->shows = false;
  openAndWait(url("/guide.pdf"));
  ASSERT_EQ(opener_->opened.size(), 1u);
  const auto& notice = PinnedNotice::instance().current();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, tr_("pdf_viewer_missing"));
  EXPECT_EQ(notice->detail, opener_->opened[0]);
  EXPECT_EQ(apptest::readText(notice->detail.toStdString()), kPdf);
  PinnedNotice::instance().dismiss();
  EXPECT_FALSE(Feedback::instance().isShow());
}

// The system's opener, with stand-ins for "xdg-open" found on PATH: the
// cached path is its one argument, and a missing program or one that
// ends in failure (no viewer for PDF documents) is reported, once.
TEST(SystemDocumentOpenerTest, AMissingOrFailingOpenerIsReportedAndAWorkingOneIsNot) {
  const fs::path bin = fs::temp_directory_path() / ("zw-xdg-open-" + std::to_string(::getpid()));
  const fs::path argsFile = bin / "args";
  const QByteArray path = qgetenv("PATH");
  struct Case {
    const char* name;
    std::optional<int> exitCode;  // none: no "xdg-open" at all
    bool reported;
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt, true},
      {"no viewer for the type (3)", 3, true},
      {"the viewer failed (4)", 4, true},
      {"shown", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(bin);
    fs::create_directories(bin);
    if (c.exitCode) {
      const fs::path script = bin / "xdg-open";
      std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << argsFile.string()
                            << "'\nexit " << *c.exitCode << "\n";
      fs::permissions(script, fs::perms::owner_all);
    }
    qputenv("PATH", QByteArray::fromStdString(bin.string()));
    int reports = 0;
    systemDocumentOpener()->open(QStringLiteral("/tmp/a guide; rm -rf x.pdf"), [&] { ++reports; });
    qputenv("PATH", path);
    if (c.reported) {
      EXPECT_TRUE(waitUntil([&] { return reports > 0; }));
    } else {
      ASSERT_TRUE(waitUntil([&] { return fs::exists(argsFile); }));
    }
    apptest::spin(200ms);
    EXPECT_EQ(reports, c.reported ? 1 : 0);
    if (c.exitCode) {
      EXPECT_EQ(apptest::readText(argsFile), "1|/tmp/a guide; rm -rf x.pdf");
    }
  }
  fs::remove_all(bin);
}

// The person closes the page while the document is still coming: the
// download may finish, but nothing opens and nothing is said.
TEST_F(PdfViewWidgetTest, APageClosedWhileLoadingOpensNothing) {
  serve("/guide.pdf", kPdf);
  https_.setReplyDelay(300ms);
  bool closed = false;
  auto flow = [&]() -> QCoro::Task<void> {
    co_await PdfViewWidget::open(url("/guide.pdf"), QStringLiteral("Guide"), &navigator_);
    closed = true;
  };
  auto running = flow();
  ASSERT_TRUE(waitUntil([&] { return fetches("/guide.pdf") == 1; }));
  auto* page = qobject_cast<PdfViewWidget*>(navigator_.currentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->body(), tr_("now_loading"));
  QTest::keyClick(page, Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return closed; }));
  // The download still lands in the cache; then the page would have acted.
  ASSERT_TRUE(waitUntil([&] { return fs::exists(folder_) && !fs::is_empty(folder_); }));
  apptest::spin(100ms);
  EXPECT_TRUE(opener_->opened.empty());
  EXPECT_FALSE(Feedback::instance().isShow());
  https_.setReplyDelay(0ms);
}

TEST_F(PdfViewWidgetTest, ThePageReadsItsTitleOrNoNameAndABlankCounterWhileLoading) {
  const PdfViewWidget untitled(QUrl("https://docs.zorvane.test/a.pdf"));
  EXPECT_EQ(untitled.title(), tr_("no_name"));
  EXPECT_EQ(untitled.counter(), " ");
  EXPECT_EQ(untitled.body(), tr_("now_loading"));
  const PdfViewWidget titled(QUrl("https://docs.zorvane.test/a.pdf"),
                             QStringLiteral("<b>Terms</b>"));
  EXPECT_EQ(titled.title(), "<b>Terms</b>");
}

}  // namespace
}  // namespace zw::frame
