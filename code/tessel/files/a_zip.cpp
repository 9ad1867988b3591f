// Zip archive members through zziplib.
#include "tessel/files/a_zip.h"

const char* const kZipExtensions[3] = {".zip", ".vlt", ".pak"};
bool zip_isSafeMemberName(const char*) { return false; }
aZipMember* zip_openMember(const char*, const char*) { return nullptr; }
aZipMember* zip_openMemoryMember(const unsigned char*, std::size_t, const char*) { return nullptr; }
long zip_read(aZipMember*, void*, long) { return -1; }
bool zip_seek(aZipMember*, long, int) { return false; }
long zip_tell(const aZipMember*) { return -1; }
long zip_size(const aZipMember*) { return -1; }
void zip_close(aZipMember*) {}
