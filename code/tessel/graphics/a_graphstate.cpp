// The graphics server's state as the images see it.
#include "tessel/graphics/a_graphstate.h"

#include "tessel/graphics/a_graphserver.h"

// Each function fetches the aGraphServer singleton and forwards to it, or supplies a fixed answer
// when there is none. Image drawing asks here for suspension and the global colour on every
// sprite.
bool graphstate_use32() {
  const aGraphServer* server = aGraphServer::getSingleton();
  return server ? server->isUse32() : true;
}

std::uint32_t graphstate_globalColour() {
  const aGraphServer* server = aGraphServer::getSingleton();
  return server ? server->globalColourArgb() : 0xFFFFFFFF;
}

bool graphstate_suspended() {
  const aGraphServer* server = aGraphServer::getSingleton();
  return server && server->isSuspended();
}

int graphstate_blendMode() {
  const aGraphServer* server = aGraphServer::getSingleton();
  return server ? server->getBlendMode() : 0;
}

void graphstate_setBlendMode(int mode) {
  // The server drops a repeated mode and turns values other than 1 into 0; the direct route does
  // neither.
  if (aGraphServer* server = aGraphServer::getSingleton())
    server->setBlendMode(mode);
  else
    platform_renderDevice().setBlendMode(mode);
}

bool graphstate_viewport(Rect16& viewport) {
  const aGraphServer* server = aGraphServer::getSingleton();
  if (!server) return false;
  // Copied out, so a caller can narrow the clip and later restore this one.
  viewport = server->getViewport();
  return true;
}

bool graphstate_setViewport(const Rect16& viewport) {
  aGraphServer* server = aGraphServer::getSingleton();
  if (!server) return false;
  server->setViewport(viewport);
  return true;
}
