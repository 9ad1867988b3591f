// One registered instance per server class: the constructor registers it, the destructor clears it.
#pragma once

#include <cstdio>

#include "tessel/shell/a_log.h"

template <class T>
class aSingleton {
 public:
  static T* getSingleton() { return s_instance; }

  aSingleton(const aSingleton&) = delete;
  aSingleton& operator=(const aSingleton&) = delete;

 protected:
  aSingleton() {
    A_CHECK_TEXT(s_instance == nullptr, "aSingleton::aSingleton", "Singleton==0");
    s_instance = static_cast<T*>(this);
  }
  // A server naming itself: its assertion lines read "aName::aName" / "aName::~aName", and the
  // construction line points at the server's own constructor.
  // __builtin_FILE/LINE rather than std::source_location: clang 14 over libstdc++ lacks the latter.
  explicit aSingleton(const char* className, const char* file = __builtin_FILE(), unsigned line = __builtin_LINE())
      : m_className(className) {
    if (s_instance != nullptr) {
      char function[128];
      std::snprintf(function, sizeof function, "%s::%s", className, className);
      writeLog("%s: %s %s", function, "Singleton==0", sourceLocation(file, line));
    }
    s_instance = static_cast<T*>(this);
  }
  // A named server calls this first in its destructor, so that the unregistered-destruction line
  // points at that destructor; the base destructor then has nothing left to do.
  void unregisterSingleton(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    if (m_unregistered) return;
    m_unregistered = true;
    if (m_className) {
      if (s_instance == nullptr) {
        char function[128];
        std::snprintf(function, sizeof function, "%s::~%s", m_className, m_className);
        writeLog("%s: %s %s", function, "Singleton", sourceLocation(file, line));
      }
    } else {
      A_CHECK_TEXT(s_instance != nullptr, "aSingleton::~aSingleton", "Singleton");
    }
    s_instance = nullptr;
  }
  ~aSingleton() { unregisterSingleton(); }

 private:
  static inline T* s_instance = nullptr;
  const char* m_className = nullptr;
  bool m_unregistered = false;
};
