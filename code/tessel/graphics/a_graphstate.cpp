// The graphics server's state as the images see it.
#include "tessel/graphics/a_graphstate.h"

#include "tessel/graphics/a_graphserver.h"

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
