// The key codes live below input and the platform now; this name is kept for old includes.
#pragma once

#include "tessel/base/a_keys.h"
