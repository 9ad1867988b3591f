// Every engine header.
#pragma once

#include "tessel/files/a_file.h"
#include "tessel/files/a_filedata.h"
#include "tessel/files/a_fileserver.h"
#include "tessel/files/a_localeserver.h"
#include "tessel/files/a_optionsfile.h"
#include "tessel/files/a_stringlist.h"
#include "tessel/files/a_zip.h"
#include "tessel/platform/a_windowsystem.h"
#include "tessel/shell/a_entry.h"
#include "tessel/shell/a_exception.h"
#include "tessel/shell/a_log.h"
#include "tessel/shell/a_messagepump.h"
#include "tessel/shell/a_singleinstance.h"
#include "tessel/shell/a_singleton.h"
#include "tessel/shell/a_timer.h"
