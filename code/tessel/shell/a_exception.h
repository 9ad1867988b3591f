// The engine's only exception: one complete, formatted message.
#pragma once

class aRoot {};

class aException : public aRoot {
 public:
  static constexpr int kSize = 10000;

  aException(const char* message, const char* function, const char* location);

  const char* getText() const { return m_text; }

 private:
  char m_text[kSize];
};
