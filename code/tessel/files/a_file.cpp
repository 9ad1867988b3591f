// The archive-aware read handle.
#include "tessel/files/a_file.h"

aFile::~aFile() { close(); }
bool aFile::open(const char*) { return false; }
long aFile::read(void*, long) { return -1; }
bool aFile::seek(long, int) { return false; }
long aFile::tell() const { return -1; }
void aFile::close() {}
