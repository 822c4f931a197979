#pragma once

#include <string>

#include "chain_client/utils/hex.h"

namespace zw::keystore {

using chain::Bytes;

// Random bytes for IVs and salts from the operating system's secure source.
class RandomGenerator {
 public:
  // bits / 8 bytes. The first is drawn from 1..255 (never 0), so the value
  // written as hexadecimal always keeps its full length; the others from 0..255.
  static Bytes generate(int bits);
  // A random version-4 UUID in its 36-character lower-case text form.
  static std::string uuid();
};

}  // namespace zw::keystore
