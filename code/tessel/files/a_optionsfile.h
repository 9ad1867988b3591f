// The sectioned key/value text format of every configuration, font and window description file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class aStringList;

// Includes nested deeper than this are refused (and so is a file already being read).
constexpr int kOptionsMaxIncludeDepth = 16;

class aOptionsFile {
 public:
  aOptionsFile() = default;
  explicit aOptionsFile(const char* path);

  // Replaces the whole content with the file and its includes; cursors to the first section.
  void load(const char* path);

  // The value of the key in the first section of that name.
  std::string getString(const char* section, const char* key);
  // The value of the first key of that name in the current section.
  std::string getString(const char* key);
  int getInt(const char* key);
  // Appends the value's pieces, split at commas and spaces, to out (not cleared first).
  void getList(const char* section, const char* key, aStringList& out);
  bool hasKey(const char* key) const;

  unsigned short getSectionCount() const;
  void firstSection();
  void nextSection();
  bool isSectionsEnd() const;
  bool findSection(const char* name);
  std::string getSectionName() const;

  bool firstKey();
  bool nextKey();
  bool isKeysEnd() const;
  std::string getKeyName() const;
  std::string getKeyValue() const;

 private:
  struct Key {
    std::string name;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Key> keys;
  };
  static constexpr std::size_t kUnset = static_cast<std::size_t>(-1);

  void readFile(const char* path, std::vector<std::string>& open);
  const Section* current() const;

  std::vector<Section> m_sections;
  std::size_t m_section = 0;
  std::size_t m_key = kUnset;
};
