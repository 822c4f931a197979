#pragma once

#include <string>
#include <vector>

namespace zw::testnet {

// A PDF of one A4 page holding `lines` of text, one under the other, for
// the documents the local test network serves in place of the maker's.
// Printable ASCII only (a standard font's encoding needs no embedding for
// it); throws std::invalid_argument for anything else.
std::string samplePdf(const std::vector<std::string>& lines);

}  // namespace zw::testnet
