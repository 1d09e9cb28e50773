#pragma once

// Kept for the pages outside the chat home that still name it; new code uses
// ContainerScopedPage directly.

#include "app/core/bootstrap/container_scoped_page.h"

using ChatScopedPage = ContainerScopedPage;
