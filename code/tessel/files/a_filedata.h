// Holder of one file's bytes, loaded whole; frees them when it owns them.
#pragma once

class aFileData {
 public:
  aFileData();
  explicit aFileData(const char* path);
  ~aFileData();
  aFileData(const aFileData&) = delete;
  aFileData& operator=(const aFileData&) = delete;

  // Frees an owned buffer, then loads the file (null data and size 0 when missing or empty).
  void load(const char* path);
  // Forgets the buffer without freeing it.
  void clear();

  unsigned char* data() const { return m_data; }
  unsigned size() const { return m_size; }
  bool owned() const { return m_owned; }

 private:
  unsigned char* m_data = nullptr;
  bool m_owned = false;
  unsigned m_size = 0;
};
