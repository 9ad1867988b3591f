// Locale strings by identifier.
#include "tessel/files/a_localeserver.h"

aLocaleServer::aLocaleServer() : aSingleton<aLocaleServer>("aLocaleServer") {}
aLocaleServer::~aLocaleServer() = default;
void aLocaleServer::load(const char*) {}
std::string aLocaleServer::getString(const char*) const { return {}; }
