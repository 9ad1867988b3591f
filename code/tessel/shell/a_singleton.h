// One registered instance per server class: the constructor registers it, the destructor clears it.
#pragma once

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
  ~aSingleton() {
    A_CHECK_TEXT(s_instance != nullptr, "aSingleton::~aSingleton", "Singleton");
    if (s_instance == static_cast<T*>(this)) s_instance = nullptr;
  }

 private:
  static inline T* s_instance = nullptr;
};
