// The input the GUI reads once per window update, from the input server or a test's script.
#include "tessel/gui/a_guiinput.h"

#include "tessel/input/a_inputserver.h"

namespace {
aInputServer* g_server = nullptr;
const aGuiInput* g_script = nullptr;
}  // namespace

void gui_setInputServer(aInputServer* server) { g_server = server; }
aInputServer* gui_inputServer() { return g_server; }
void gui_setScriptedInput(const aGuiInput* input) { g_script = input; }

void gui_readInput(aGuiInput& out) {
  if (g_script) {
    out = *g_script;
    return;
  }
  out = aGuiInput{};
  // The server may be gone while a window still exists (shutdown order): read nothing then.
  if (!g_server || aInputServer::getSingleton() != g_server) return;
  for (int k = 0; k < 256; ++k) out.keys[k] = static_cast<std::uint8_t>(g_server->getKey(k));
  for (int b = 0; b < 3; ++b) out.mouseButtons[b] = static_cast<std::uint8_t>(g_server->getMouseButton(b));
  g_server->getMousePos(out.mouseX, out.mouseY);
  out.capsLock = g_server->isCapsLock();
}
