/*
 * Builds a PDF in memory: a content stream of text, five numbered objects, then the
 * cross-reference table and trailer that locate them. The table holds byte offsets, noted while
 * the objects are appended, so nothing may be inserted ahead of an object afterwards.
 */
#include "testnet/demo/sample_pdf.h"

#include <cstdio>
#include <stdexcept>

namespace zw::testnet {
namespace {

// A PDF string literal: parentheses and the backslash are escaped.
std::string literal(const std::string& text) {
  std::string out = "(";
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second.
    if (c < 0x20 || c > 0x7e) throw std::invalid_argument("samplePdf: printable ASCII only");
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

}  // namespace

std::string samplePdf(const std::vector<std::string>& lines) {
  // The ' operator moves down one leading of 22 before it shows its text, so the first line sits
  // at 770 - 22 = 748.
  std::string content = "BT\n/F1 16 Tf\n22 TL\n72 770 Td\n";
  for (const std::string& line : lines) content += literal(line) + " '\n";
  content += "ET";

  // An object's number is its position plus one, so references such as 3 0 R depend on this order.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
      "/Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
  };
  // The comment of high bytes tells a transfer program the file is binary.
  std::string pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n";
  // Every entry is 20 bytes, its line end included.
  pdf += "0000000000 65535 f \n";
  for (const size_t offset : offsets) {
    // Ten digits and the ten characters after them make 20; the last byte is for the terminating
    // null.
    char entry[21];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace zw::testnet
