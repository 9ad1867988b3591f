// Holder of one file's bytes.
#include "tessel/files/a_filedata.h"

aFileData::aFileData() = default;
aFileData::aFileData(const char* path) { load(path); }
aFileData::~aFileData() {}
void aFileData::load(const char*) {}
void aFileData::clear() {}
