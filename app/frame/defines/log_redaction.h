#pragma once

#include <QString>

namespace zw::frame {

// The form in which links and texts from outside (a page's console, a
// partner's payload) reach the debug log: whatever could open a partner
// session or sign for the user is replaced by "***".
//
// - In a link, each query value is redacted on its own (decoded first, so a
//   payload's JSON or a link nested in a parameter is seen), and the value of
//   a parameter whose name is a secret's name is replaced whole.
// - In any text, the value after a secret's name ("session": "...",
//   token=..., privateKey: ...) and every run of 64 or more hexadecimal
//   digits (a private key, a derived key) are replaced.
//
// Secrets' names, letter case ignored: session, session_id, sessionId, token,
// private_key, privateKey, password, secret, mnemonic, seed.
QString redactForLog(const QString& text);

}  // namespace zw::frame
