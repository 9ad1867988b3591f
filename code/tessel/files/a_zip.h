// Zip archive members through zziplib: every zziplib call of the engine lives behind this module.
// Archives are checked before the library sees them (trailer position, member size, member name).
#pragma once

#include <cstddef>
#include <string>

// One open archive member; read, seek and tell as a file.
class aZipMember;

// Members declared larger than this are refused before anything is allocated for them.
constexpr long kZipMaxMemberSize = 256L * 1024 * 1024;

// The archive extensions, tried in this order.
extern const char* const kZipExtensions[3];

// Whether a member name may be served: no ".." part, no leading "/" or "\".
bool zip_isSafeMemberName(const char* name);

// Opens the member (name compared without regard to ASCII case) of the archive file. Null when the
// archive is damaged, the member is missing, unsafe, too large or neither stored nor deflated.
aZipMember* zip_openMember(const char* archivePath, const char* member);
// The same for an archive held in memory (tests and fuzzing); the bytes must outlive the member.
aZipMember* zip_openMemoryMember(const unsigned char* data, std::size_t size, const char* member);

// Bytes read, 0 at the end, -1 on error.
long zip_read(aZipMember* member, void* buffer, long count);
bool zip_seek(aZipMember* member, long offset, int whence);
long zip_tell(const aZipMember* member);
// The member's uncompressed size as declared.
long zip_size(const aZipMember* member);
void zip_close(aZipMember* member);
