// The options-file reader.
#include "tessel/files/a_optionsfile.h"

#include "tessel/files/a_stringlist.h"

aOptionsFile::aOptionsFile(const char* path) { load(path); }
void aOptionsFile::load(const char*) {}
std::string aOptionsFile::getString(const char*, const char*) { return {}; }
std::string aOptionsFile::getString(const char*) { return {}; }
int aOptionsFile::getInt(const char*) { return 0; }
void aOptionsFile::getList(const char*, const char*, aStringList&) {}
bool aOptionsFile::hasKey(const char*) const { return false; }
unsigned short aOptionsFile::getSectionCount() const { return 0; }
void aOptionsFile::firstSection() {}
void aOptionsFile::nextSection() {}
bool aOptionsFile::isSectionsEnd() const { return true; }
bool aOptionsFile::findSection(const char*) { return false; }
std::string aOptionsFile::getSectionName() const { return {}; }
bool aOptionsFile::firstKey() { return false; }
bool aOptionsFile::nextKey() { return false; }
bool aOptionsFile::isKeysEnd() const { return true; }
std::string aOptionsFile::getKeyName() const { return {}; }
std::string aOptionsFile::getKeyValue() const { return {}; }
void aOptionsFile::readFile(const char*, std::vector<std::string>&) {}
const aOptionsFile::Section* aOptionsFile::current() const { return nullptr; }
