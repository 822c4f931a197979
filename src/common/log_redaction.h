#pragma once

#include <string>
#include <string_view>

namespace zw {

// The form in which links and texts from outside (a failure's message, a
// page's console, a partner's payload) reach the debug log: whatever could
// open a partner session, sign for the user or sign in for them is replaced
// by "***".
//
// - In every link of the text (a scheme, ":" and what follows up to a blank
//   or a quote), each value of its query and of its fragment is redacted on
//   its own, decoded first so that a payload's JSON or a link nested in a
//   parameter is seen; the value of a parameter whose name is a secret's
//   name is replaced whole. A user name and password before a link's host
//   ("https://user:pw@host") are replaced.
// - In any text, the value after a secret's name ("session": "...",
//   token=..., privateKey: ..., \"password\":\"...\", Authorization: Bearer
//   ...) is replaced; a value that is an object or a list is replaced to
//   its matching bracket, and a quoted value (or an object) that never
//   closes is replaced to the end of the text. A run of 64 or more
//   hexadecimal digits, "0x" or not (a private key, a derived key, a
//   session token), and a word of the form of a private key in wallet
//   import format (51 or 52 base58 letters starting with 5, K, L, 9 or c)
//   are replaced.
//
// Secrets' names, letter case ignored: session, session_id, sessionId,
// token, access_token, refresh_token, auth_key, authKey, authorization,
// private_key, privateKey, password, passphrase, pin, secret, client_secret,
// mnemonic, seed, push_token, v_push_token.
// A name matches only as a whole word: "tokens" or "mysession" do not.
//
// Addresses (40 hexadecimal digits), shorter hashes and share links carry
// no secret and stay as they are; a transaction hash of 64 digits is masked
// with the keys it cannot be told from.
std::string redactForLog(std::string_view text);

}  // namespace zw
