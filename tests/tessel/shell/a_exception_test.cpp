// The two shapes of the exception text.
#include "tessel/shell/a_exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The text is built from the heading, the message, an empty line, the catch stack title, and the
// function and location joined by a space.
TEST(Exception, AddsTheHeadingAndCatchStack) {
  aException e("Game images precache error!", "a_main", "(_tumbler, line 91)");
  EXPECT_STREQ(
      e.getText(),
      "Application generated exception!\nGame images precache error!\n\nCatch stack:\na_main (_tumbler, line 91)");
}

// The text of the inner exception already starts with the heading, so the outer one appends just
// its own stack line. "Apple" shows that a short common beginning is enough, not the whole word
// "Application".
TEST(Exception, AMessageStartingWithAppGetsNoSecondHeading) {
  aException inner("Disk full", "aFileServer::write", "(a_fileserver.cpp, line 3)");
  aException outer(inner.getText(), "a_main", "(_tumbler, line 91)");
  EXPECT_EQ(std::string(outer.getText()), std::string(inner.getText()) + "\na_main (_tumbler, line 91)");
  aException app("Apple", "f", "(x, line 1)");
  EXPECT_STREQ(app.getText(), "Apple\nf (x, line 1)");
}

TEST(Exception, IsThrownByValueAndCaughtAsRoot) {
  try {
    throw aException("m", "f", "l");
  } catch (aRoot& r) {
    EXPECT_NE(std::strstr(static_cast<aException&>(r).getText(), "m\n"), nullptr);
    return;
  }
  FAIL() << "not caught";
}

// The last byte of the buffer is kept for the terminator.
TEST(Exception, CutsAnOverlongMessage) {
  const std::string huge(20000, 'z');
  aException e(huge.c_str(), "f", "l");
  EXPECT_EQ(std::strlen(e.getText()), static_cast<std::size_t>(aException::kSize - 1));
}

// The space left at the end is the separator between the empty function and the empty location.
TEST(Exception, NullPartsAreEmpty) {
  aException e(nullptr, nullptr, nullptr);
  EXPECT_STREQ(e.getText(), "Application generated exception!\n\n\nCatch stack:\n ");
}
