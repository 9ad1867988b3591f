// A small zip writer for tests: stored or deflated members, an optional archive comment.
#pragma once

#include <string>
#include <vector>

namespace test {

struct ZipEntry {
  std::string name;
  std::string data;
  bool deflate = false;
};

// The bytes of a zip archive holding the entries in order.
std::string makeZip(const std::vector<ZipEntry>& entries, const std::string& comment = "");

}  // namespace test
