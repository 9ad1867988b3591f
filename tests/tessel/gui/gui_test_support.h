// Moved to the shared test support; this name is kept for old includes.
#pragma once

#include "support/gui_fixture.h"
