#include "frame/defines/log_redaction.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace zw::frame {
namespace {

constexpr auto kMask = u"***";
// Links nest (a redirect carries a link that may carry a payload); deeper
// than this only the text rules apply.
constexpr int kMaxDepth = 4;

#define ZW_SECRET_NAMES "session(?:_?id)?|token|private_?key|password|secret|mnemonic|seed"

bool isSecretName(const QString& name) {
  static const QRegularExpression secret(QStringLiteral("^(?:" ZW_SECRET_NAMES ")$"),
                                         QRegularExpression::CaseInsensitiveOption);
  return secret.match(name).hasMatch();
}

QString redactText(QString text) {
  // A secret's name, quoted or not, a ":" or "=", and its value: a quoted
  // text or everything up to the next separator.
  static const QRegularExpression pair(
      QStringLiteral(R"re((["']?)\b(?:)re" ZW_SECRET_NAMES
                     R"re()\1(\s*[:=]\s*)("(?:[^"\\]|\\.)*"|'[^']*'|[^\s,;&}\]"']+))re"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression hexRun(QStringLiteral(R"(\b(?:0x)?[0-9a-fA-F]{64,}\b)"));
  // Replace each pair keeping the name and separator as written.
  QString out;
  qsizetype last = 0;
  auto matches = pair.globalMatch(text);
  while (matches.hasNext()) {
    const auto match = matches.next();
    const qsizetype valueStart = match.capturedStart(3);
    out += QStringView(text).mid(last, valueStart - last);
    out += kMask;
    last = match.capturedEnd(3);
  }
  out += QStringView(text).mid(last);
  out.replace(hexRun, QString::fromUtf16(kMask));
  return out;
}

QString decodeComponent(QString part) {
  part.replace(u'+', u' ');
  return QUrl::fromPercentEncoding(part.toUtf8());
}

QString encodeComponent(const QString& part) {
  return QString::fromLatin1(QUrl::toPercentEncoding(part));
}

QString redact(const QString& text, int depth) {
  const QUrl url(text, QUrl::StrictMode);
  if (depth >= kMaxDepth || !url.isValid() || url.scheme().isEmpty() || !url.hasQuery()) {
    return redactText(text);
  }
  QStringList parts;
  for (const QString& part : url.query(QUrl::FullyEncoded).split(u'&')) {
    const qsizetype eq = part.indexOf(u'=');
    if (eq < 0) {
      parts << part;
      continue;
    }
    const QString key = decodeComponent(part.left(eq));
    const QString value = decodeComponent(part.mid(eq + 1));
    const QString shown = isSecretName(key) ? QString::fromUtf16(kMask) : redact(value, depth + 1);
    parts << part.left(eq) + u'=' + encodeComponent(shown);
  }
  QUrl redacted = url;
  redacted.setQuery(parts.join(u'&'), QUrl::TolerantMode);
  return redactText(redacted.toString(QUrl::FullyEncoded));
}

#undef ZW_SECRET_NAMES

}  // namespace

QString redactForLog(const QString& text) { return redact(text, 0); }

}  // namespace zw::frame
