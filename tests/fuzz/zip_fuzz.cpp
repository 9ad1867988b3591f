// Archive member lookup on untrusted archives, through the in-memory (never mapped) I/O.
// Input: a member name, a line break, then the archive's bytes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tessel/files/a_zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* eol = size ? static_cast<const uint8_t*>(std::memchr(data, '\n', size < 256 ? size : 256)) : nullptr;
  if (!eol) return 0;
  std::string name(reinterpret_cast<const char*>(data), static_cast<std::size_t>(eol - data));
  const uint8_t* archive = eol + 1;
  std::size_t archiveSize = size - static_cast<std::size_t>(archive - data);

  aZipMember* m = zip_openMemoryMember(archive, archiveSize, name.c_str());
  if (!m) return 0;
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
  return 0;
}
