// Archive member lookup on untrusted archives, through the in-memory (never mapped) I/O.
// Two input forms:
//  - raw: a member name, a line break, then the archive's bytes;
//  - built (first byte 0): entries are described by the input, written as a well-formed archive
//    and then corrupted byte by byte where the input says, so that damaged fields deep inside
//    real archives get tried (the archive library itself carries no coverage feedback).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/zip_writer.h"
#include "tessel/files/a_zip.h"

namespace {

struct Reader {
  const uint8_t* p;
  std::size_t left;
  unsigned byte() {
    if (!left) return 0;
    --left;
    return *p++;
  }
  std::string bytes(std::size_t n) {
    n = n < left ? n : left;
    std::string s(reinterpret_cast<const char*>(p), n);
    p += n;
    left -= n;
    return s;
  }
};

void lookUp(const uint8_t* archive, std::size_t size, const std::string& name) {
  aZipMember* m = zip_openMemoryMember(archive, size, name.c_str());
  if (!m) return;
  long declared = zip_size(m);
  if (declared < 0 || declared > kZipMaxMemberSize) __builtin_trap();
  // Read it whole in odd chunks, then once more after seeking about.
  unsigned char buf[4099];
  long total = 0, n;
  while ((n = zip_read(m, buf, 1 + (total % sizeof buf))) > 0) {
    total += n;
    if (total > declared) __builtin_trap();
  }
  if (zip_seek(m, 0, SEEK_END) && zip_tell(m) != declared) __builtin_trap();
  if (zip_seek(m, declared / 2, SEEK_SET)) zip_read(m, buf, sizeof buf);
  if (zip_seek(m, -1, SEEK_END)) zip_read(m, buf, sizeof buf);
  if (zip_seek(m, 0, SEEK_SET)) zip_read(m, buf, 10);
  zip_close(m);
}

void built(Reader in) {
  std::vector<test::ZipEntry> entries;
  unsigned count = 1 + in.byte() % 4;
  for (unsigned i = 0; i < count; ++i) {
    test::ZipEntry e;
    e.name = in.bytes(in.byte() % 32);
    unsigned flags = in.byte();
    e.deflate = flags & 1;
    std::string seed = in.bytes(in.byte() % 64);
    // Longer members repeat their bytes, so that inflate has more than one block to walk.
    std::size_t repeat = 1 + (flags >> 1) % 64;
    for (std::size_t r = 0; r < repeat; ++r) e.data += seed;
    entries.push_back(std::move(e));
  }
  unsigned which = in.byte() % count;
  bool flipCase = in.byte() & 1;
  std::string comment = in.bytes(in.byte() % 80);
  std::string zip = test::makeZip(entries, comment);
  while (in.left >= 3 && !zip.empty()) {
    std::size_t at = (in.byte() << 8 | in.byte()) % zip.size();
    zip[at] = static_cast<char>(in.byte());
  }
  std::string name = entries[which].name;
  if (flipCase)
    for (char& c : name)
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c ^= 0x20;
  lookUp(reinterpret_cast<const uint8_t*>(zip.data()), zip.size(), name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] == 0) {
    built(Reader{data + 1, size - 1});
    return 0;
  }
  const uint8_t* eol = static_cast<const uint8_t*>(std::memchr(data, '\n', size < 256 ? size : 256));
  if (!eol) return 0;
  std::string name(reinterpret_cast<const char*>(data), static_cast<std::size_t>(eol - data));
  const uint8_t* archive = eol + 1;
  lookUp(archive, size - static_cast<std::size_t>(archive - data), name);
  return 0;
}
