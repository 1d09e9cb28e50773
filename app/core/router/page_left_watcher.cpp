#include "app/core/router/page_left_watcher.h"
