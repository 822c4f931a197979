/*
 * Checks how a notice's optional fields become plain text, a whole HTML page or a link action, and
 * how today's date is stamped. The tests share no state, and absent fields count as ordinary
 * input.
 */
#include "screens/notification/notice_text.h"

#include <gtest/gtest.h>

#include <QDate>

namespace zw::screens {
namespace {

TEST(NoticeText, ContentsLoseTheirTagsAndLineBreaksJoinWords) {
  struct Row {
    std::optional<std::string> contents;
    const char* shown;
  };
  // A removed tag leaves no space behind, and the ends are trimmed once tags are gone, as the
  // "spaced" row needs. Anything from < to > goes: "a < b and c > d" keeps the space on either
  // side, hence two in "a  d". Text between script tags stays.
  const Row table[] = {
      {std::nullopt, ""},
      {"  plain text  ", "plain text"},
      {"one<br>two", "onetwo"},
      {"one<BR>two<Br/>three<br />four", "onetwothreefour"},
      {"<p>New <b>coins</b> listed</p>", "New coins listed"},
      {"<p>\n  spaced  \n</p>", "spaced"},
      {"a < b and c > d", "a  d"},
      {"<script>alert(1)</script>done", "alert(1)done"},
  };
  for (const Row& row : table) {
    EXPECT_EQ(cleanNoticeContents(row.contents), QString::fromUtf8(row.shown))
        << row.contents.value_or("(null)");
  }
}

TEST(NoticeText, TheDocumentKeepsTheContentsAsTheyCame) {
  EXPECT_EQ(noticeHtmlDocument("Event", "<p>a<br>b</p>"),
            QStringLiteral("<!doctype html>\n<head>\n    <meta charset='utf-8'>\n    "
                           "<title>Event</title>\n    <meta name='viewport' "
                           "content='width=device-width, initial-scale=1.0'>\n</head>\n<html>\n"
                           "<body>\n<p>a<br>b</p></body>\n</html>\n"));
  // An absent title still yields the element, empty.
  EXPECT_TRUE(
      noticeHtmlDocument(std::nullopt, std::nullopt).contains(QStringLiteral("<title></title>")));
}

TEST(NoticeText, TheLinkTypeIsComparedExactly) {
  EXPECT_EQ(noticeLinkAction("WEB"), NoticeLinkAction::WebPage);
  EXPECT_EQ(noticeLinkAction("IN"), NoticeLinkAction::DeepLink);
  // Wrong case, unknown, empty and absent types all fall back to the document.
  for (const std::optional<std::string>& other :
       {std::optional<std::string>("web"), std::optional<std::string>("in"),
        std::optional<std::string>("HTML"), std::optional<std::string>(""),
        std::optional<std::string>()}) {
    EXPECT_EQ(noticeLinkAction(other), NoticeLinkAction::Document) << other.value_or("(null)");
  }
}

TEST(NoticeText, TodayIsEightDigitsYearFirst) {
  const QString today = todayStamp();
  // Month and day are zero-padded: 5 March 2026 gives 20260305.
  EXPECT_EQ(today.size(), 8);
  EXPECT_EQ(today, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

}  // namespace
}  // namespace zw::screens
