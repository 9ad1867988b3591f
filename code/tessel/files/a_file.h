// The archive-aware read handle: a plain file, or a member of a zip archive standing in for one
// of the directories of its path.
#pragma once

#include <cstdio>

class aZipMember;

class aFile {
 public:
  aFile() = default;
  ~aFile();
  aFile(const aFile&) = delete;
  aFile& operator=(const aFile&) = delete;

  // Resolves the path through the file server; a plain file wins over an archive member.
  bool open(const char* path);
  // Bytes read, 0 at the end, -1 on error.
  long read(void* buffer, long count);
  // whence: SEEK_SET, SEEK_CUR or SEEK_END; positions outside the file are refused.
  bool seek(long offset, int whence);
  long tell() const;
  void close();
  bool isOpen() const { return m_plain != nullptr || m_member != nullptr; }

 private:
  std::FILE* m_plain = nullptr;
  aZipMember* m_member = nullptr;
};
