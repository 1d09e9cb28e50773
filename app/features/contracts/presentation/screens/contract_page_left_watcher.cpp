#include "app/features/contracts/presentation/screens/contract_page_left_watcher.h"
