/*
 * Fills the package record from build macros; compilation stops when ZW_APP_NAME is undefined.
 */
#include "network/initialize/package_info.h"

#ifndef ZW_APP_NAME
#error "the build must define ZW_APP_NAME, ZW_APP_VERSION and ZW_APP_BUILD"
#endif

namespace zw::net {

PackageInfo PackageInfo::current() { return {ZW_APP_NAME, ZW_APP_VERSION, ZW_APP_BUILD}; }

}  // namespace zw::net
