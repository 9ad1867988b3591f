// Every engine header.
#pragma once

#include "tessel/graphics/a_anim.h"
#include "tessel/graphics/a_cacheserver.h"
#include "tessel/graphics/a_frameset.h"
#include "tessel/graphics/a_image.h"
#include "tessel/graphics/a_imagemanager.h"
#include "tessel/graphics/a_rect16.h"
#include "tessel/graphics/a_texture.h"
#include "tessel/platform/a_windowsystem.h"
#include "tessel/shell/a_entry.h"
#include "tessel/shell/a_exception.h"
#include "tessel/shell/a_log.h"
#include "tessel/shell/a_messagepump.h"
#include "tessel/shell/a_singleinstance.h"
#include "tessel/shell/a_singleton.h"
#include "tessel/shell/a_timer.h"
