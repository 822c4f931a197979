#pragma once

#include <filesystem>
#include <string>

namespace zw::net {

// What the User-Agent says about the machine.
struct DeviceInfo {
  std::string os;  // the application's label for the operating system
  std::string model;
  std::string name;
  std::string company;
};

// The Linux row: "Linux"; the DMI product name and system vendor where the
// kernel exposes them readably, else "Unknown Model" / "Unknown Manufacturer";
// the distribution's PRETTY_NAME from os-release, else "Unknown Name". Every
// field is cleaned with sanitizeHeaderField. Files are read below `root`
// ("/" on a real machine). Never fails: an unreadable file gives the fallback.
DeviceInfo readLinuxDeviceInfo(const std::filesystem::path& root = "/");

// `text` without control characters (CR, LF, TAB, DEL and the rest below
// 0x20) and without surrounding blanks: what is left can go into a header.
std::string sanitizeHeaderField(std::string_view text);

}  // namespace zw::net
