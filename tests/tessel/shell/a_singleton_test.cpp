// Registration of single instances and the two assertion lines.
#include "tessel/shell/a_singleton.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// The registered pointer belongs to this type alone, as each template argument has its own.
class Server : public aSingleton<Server> {};

TEST(Singleton, RegistersAndClears) {
  test::LogCapture log;
  EXPECT_EQ(Server::getSingleton(), nullptr);
  {
    Server s;
    EXPECT_EQ(Server::getSingleton(), &s);
  }
  EXPECT_EQ(Server::getSingleton(), nullptr);
  EXPECT_EQ(log.text(), "");
}

// The newer object takes over the pointer and the clash is merely logged. Locals die in reverse
// order, so b clears the pointer first and a then finds it null, which logs the second line.
TEST(Singleton, SecondConstructionLogsAndGoesOn) {
  test::LogCapture log;
  {
    Server a;
    Server b;
    EXPECT_EQ(Server::getSingleton(), &b);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("aSingleton::aSingleton: Singleton==0 (a_singleton.h, line "), std::string::npos)
        << log.lines()[0];
  }
  // b cleared the pointer; a's destruction is unregistered.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[1].find("aSingleton::~aSingleton: Singleton (a_singleton.h, line "), std::string::npos)
      << log.lines()[1];
  EXPECT_EQ(Server::getSingleton(), nullptr);
}

TEST(Singleton, EveryDestructionClearsThePointer) {
  test::LogCapture log;
  // Allocated on the heap so that the older object can be deleted first, the opposite of the order
  // in a block.
  auto* a = new Server;
  auto* b = new Server;
  delete a;  // clears the pointer even though b replaced it
  EXPECT_EQ(Server::getSingleton(), nullptr);
  // The one line comes from constructing b. Deleting a added none, because the pointer was still
  // set, though to b.
  ASSERT_EQ(log.lines().size(), 1u);
  delete b;
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[1].find("aSingleton::~aSingleton: Singleton "), std::string::npos) << log.lines()[1];
  EXPECT_EQ(Server::getSingleton(), nullptr);
}

}  // namespace
