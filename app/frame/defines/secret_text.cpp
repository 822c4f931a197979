/*
 * Moves secret text between QString and SecretBuffer, overwriting the plain copies that taking a
 * secret leaves behind.
 */
#include "frame/defines/secret_text.h"

#include <QByteArray>

namespace zw::frame {

void wipeText(QString& text) {
  // A literal's storage may be read-only memory, where a write would crash.
  if (text.data_ptr().isMutable() && !text.isEmpty()) {
    // Deliberately through the shared buffer: detaching would leave the
    // original characters behind.
    auto* characters = const_cast<QChar*>(text.constData());
    secureWipe(characters, static_cast<std::size_t>(text.size()) * sizeof(QChar));
  }
  text.clear();
}

SecretBuffer takeSecret(QString& text) {
  QByteArray utf8 = text.toUtf8();
  SecretBuffer secret(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  secureWipe(utf8.data(), static_cast<std::size_t>(utf8.size()));
  // Comes after the conversion, which reads the very characters erased here.
  wipeText(text);
  return secret;
}

QString revealSecret(const SecretBuffer& secret) {
  const std::string_view bytes = secret.view();
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace zw::frame
