// Holder of one file's bytes.
#include "tessel/files/a_filedata.h"

#include <cstdlib>

#include "tessel/files/a_fileserver.h"

// Ownership follows the read: load marks a buffer owned when one came back, the destructor frees
// it, and after clear freeing it falls to the caller.
aFileData::aFileData() = default;

aFileData::aFileData(const char* path) { load(path); }

aFileData::~aFileData() {
  if (m_owned) std::free(m_data);
}

void aFileData::load(const char* path) {
  if (m_owned) std::free(m_data);
  m_data = file_readFullAndMalloc(path, &m_size);
  m_owned = m_data != nullptr;
}

void aFileData::clear() {
  m_data = nullptr;
  m_owned = false;
  m_size = 0;
}
