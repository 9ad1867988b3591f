// printf-style texts from data files, filled with integers only.
#include "game/config/c_textformat.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "tessel/shell/a_log.h"

namespace {

// The number of integer conversions, or -1 when the format holds any other conversion.
int countIntConversions(const std::string& format) {
  int count = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    ++i;
    // A doubled percent sign prints one percent sign and takes no value, so it is not counted.
    if (i < format.size() && format[i] == '%') continue;
    while (i < format.size() && format[i] != 0 && std::strchr("-+ #0", format[i])) ++i;
    const auto digits = [&format, &i] {
      int n = 0;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i, ++n;
      return n;
    };
    // The limit is on digits, not on value: "%999i" passes, while "%1000i" and "%0.1000i" are
    // refused.
    if (digits() > 3) return -1;
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (digits() > 3) return -1;
    }
    // strchr also finds the terminating zero, so a zero character needs its own test. A star width
    // and a length prefix such as "%ld" end here too, as neither is a listed conversion.
    if (i >= format.size() || format[i] == 0 || !std::strchr("diuxXo", format[i])) return -1;
    ++count;
  }
  return count;
}

}  // namespace

std::string FormatInts(const std::string& format, std::initializer_list<int> values, bool logRefusal) {
  const int needed = countIntConversions(format);
  if (needed < 0 || needed > static_cast<int>(values.size()) || needed > 4) {
    if (logRefusal) writeLog("FormatInts. Unusable format: %s", format.c_str());
    return format;
  }
  // Four arguments are passed whatever the format asks for; printf ignores the surplus ones.
  int v[4] = {0, 0, 0, 0};
  int n = 0;
  for (int value : values)
    if (n < 4) v[n++] = value;
  std::vector<char> text(format.size() + 64);
  for (;;) {
    const int written = std::snprintf(text.data(), text.size(), format.c_str(), v[0], v[1], v[2], v[3]);
    if (written < 0) return format;
    // snprintf returns the length without the terminator, so a result equal to the buffer size was
    // cut short and needs another round.
    if (static_cast<std::size_t>(written) < text.size()) return std::string(text.data(), written);
    text.resize(static_cast<std::size_t>(written) + 1);
  }
}
