#pragma once

#include <QString>
#include <optional>
#include <string>

namespace zw::screens {

// A notice's contents as its page shows them: line-break tags removed (not
// turned into line ends, so the words around them meet), every other tag
// removed with its text kept, blanks trimmed at both ends. Plain text.
QString cleanNoticeContents(const std::optional<std::string>& contents);

// The HTML document of a notice without a link: its title in the head and
// its contents as received, tags kept.
QString noticeHtmlDocument(const std::optional<std::string>& title,
                           const std::optional<std::string>& contents);

// What a tap on a notice does, by its link type (compared exactly).
enum class NoticeLinkAction {
  WebPage,   // "WEB": the link path in the browser
  DeepLink,  // "IN": the link path to the wallet's deep-link dispatcher
  Document,  // anything else: the notice as an HTML document
};
NoticeLinkAction noticeLinkAction(const std::optional<std::string>& linkType);

// The preference that hides the notices until the day after the local date
// it holds (yyyyMMdd).
inline constexpr const char* kPrefDoNotShowMeToday = "do_not_show_me_today";
// Today's local date as yyyyMMdd.
QString todayStamp();

}  // namespace zw::screens
