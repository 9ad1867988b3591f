// The picture decoder lives below graphics and the platform now; this name is kept for old includes.
#pragma once

#include "tessel/base/a_picturedecoder.h"
