#pragma once

#include <string>
#include <vector>

namespace zw::config {

// The device's formed locale name when `available` holds it, else "en_KR":
// picks which translation of a document to show.
std::string currentLocale(const std::vector<std::string>& available);

}  // namespace zw::config
