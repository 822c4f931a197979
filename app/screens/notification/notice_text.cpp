/*
 * Turns a notice's optional fields into plain text, an HTML document or a choice of action, with
 * an absent text counting as an empty one.
 */
#include "screens/notification/notice_text.h"

#include <QDate>
#include <QRegularExpression>

namespace zw::screens {
namespace {

QString fieldText(const std::optional<std::string>& value) {
  return value ? QString::fromStdString(*value) : QString();
}

}  // namespace

QString cleanNoticeContents(const std::optional<std::string>& contents) {
  static const QRegularExpression lineBreaks(QStringLiteral(R"((<br>)|(<br\s?\/>))"),
                                             QRegularExpression::CaseInsensitiveOption);
  // A "<" with no ">" after it stays as text: "1 < 2" is kept whole, while "1 < 2 > 0" loses
  // everything from "<" to ">".
  static const QRegularExpression tags(QStringLiteral(R"((<[^>]*>)|(<\/[^>]>))"));
  QString cleaned = fieldText(contents);
  cleaned.remove(lineBreaks);
  cleaned.remove(tags);
  return cleaned.trimmed();
}

QString noticeHtmlDocument(const std::optional<std::string>& title,
                           const std::optional<std::string>& contents) {
  return QStringLiteral("<!doctype html>\n<head>\n    <meta charset='utf-8'>\n    <title>") +
         fieldText(title) +
         QStringLiteral(
             "</title>\n    <meta name='viewport' content='width=device-width, "
             "initial-scale=1.0'>\n</head>\n<html>\n<body>\n") +
         fieldText(contents) + QStringLiteral("</body>\n</html>\n");
}

NoticeLinkAction noticeLinkAction(const std::optional<std::string>& linkType) {
  // An absent type equals neither text, so it ends in Document, as "web" in small letters does.
  if (linkType == "WEB") return NoticeLinkAction::WebPage;
  if (linkType == "IN") return NoticeLinkAction::DeepLink;
  return NoticeLinkAction::Document;
}

// Month and day are padded to two digits, so stamps compared as texts sort as their days do.
QString todayStamp() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

}  // namespace zw::screens
