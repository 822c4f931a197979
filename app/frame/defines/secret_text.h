#pragma once

#include <QString>

#include "common/secure_memory.h"

namespace zw::frame {

// Overwrites the characters of `text` where they are, then empties it. Unlike
// QString::fill, which detaches a shared string and overwrites only a fresh
// copy, this reaches the one buffer every sharer of `text` points at: call it
// once the other holders (a field, a label) have let go or are about to show
// nothing. Literal text (read-only storage) is only emptied.
void wipeText(QString& text);

// Takes `text` out into a wiped buffer (as UTF-8) and wipes `text` and the
// conversion's own copy.
SecretBuffer takeSecret(QString& text);

// The buffer's text as a QString, for a label or a code that must show it;
// the caller wipes it with wipeText when it is no longer shown.
QString revealSecret(const SecretBuffer& secret);

}  // namespace zw::frame
