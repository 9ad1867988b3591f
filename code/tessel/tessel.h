// Every engine header.
#pragma once

#include "tessel/graphics/a_picturedecoder.h"
#include "tessel/platform/a_renderdevice.h"
#include "tessel/platform/a_windowsystem.h"
#include "tessel/shell/a_entry.h"
#include "tessel/shell/a_exception.h"
#include "tessel/shell/a_log.h"
#include "tessel/shell/a_messagepump.h"
#include "tessel/shell/a_singleinstance.h"
#include "tessel/shell/a_singleton.h"
#include "tessel/shell/a_timer.h"
