// The in-memory stream source.
#include "tessel/platform/a_audiodevice.h"

#include <algorithm>
#include <cstring>

// Wraps a caller-owned memory record in stream callbacks that share its pos, so one record serves
// one stream at a time. Reads are cut short at the end and then return 0; seeking exactly to the
// end is allowed.
aAudioStreamSource audio_memorySource(aAudioMemory& memory) {
  aAudioStreamSource source;
  source.user = &memory;
  source.read = [](void* user, void* buffer, long count) -> long {
    auto* m = static_cast<aAudioMemory*>(user);
    const long n = std::min(count, m->size - m->pos);
    if (n <= 0) return 0;
    std::memcpy(buffer, m->bytes + m->pos, static_cast<std::size_t>(n));
    m->pos += n;
    return n;
  };
  source.length = [](void* user) -> long { return static_cast<aAudioMemory*>(user)->size; };
  source.seek = [](void* user, long offset) {
    auto* m = static_cast<aAudioMemory*>(user);
    if (offset < 0 || offset > m->size) return false;
    m->pos = offset;
    return true;
  };
  return source;
}
