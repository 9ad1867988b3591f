// Builds the exception text; a message that is already an exception text gets no second heading.
#include "tessel/shell/a_exception.h"

#include <cstdio>
#include <cstring>

aException::aException(const char* message, const char* function, const char* location) {
  if (!message) message = "";
  if (!function) function = "";
  if (!location) location = "";
  if (std::strncmp(message, "App", 3) == 0)
    std::snprintf(m_text, sizeof m_text, "%s\n%s %s", message, function, location);
  else
    std::snprintf(m_text, sizeof m_text, "%s%s\n%s%s %s", "Application generated exception!\n", message,
                  "\nCatch stack:\n", function, location);
}
