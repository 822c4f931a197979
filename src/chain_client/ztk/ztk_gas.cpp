/*
 * Sums two fixed amounts and a per-byte charge: a list method with 3 parameters and 100 bytes pays
 * for 300 bytes.
 */
#include "chain_client/ztk/ztk_gas.h"

namespace zw::chain {

BigInt calcZtkNeedGas(const ZtkStruct& payload) {
  const ZtkMethod& method = payload.method();
  const BigInt length = payload.encodeParameters().size();
  const BigInt bytesCharged =
      method.info().list ? BigInt(method.getParameterCount()) * length : length;
  return method.getDefaultGas() + method.getMethodGas() + GAS_NO_ZERO * bytesCharged;
}

}  // namespace zw::chain
