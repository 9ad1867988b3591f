// Moved to the shared test support; this name is kept for old includes.
#pragma once

#include "support/fake_renderdevice.h"
