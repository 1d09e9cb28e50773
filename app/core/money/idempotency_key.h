#pragma once

#include <QString>

// A fresh idempotency key: a random version-4 UUID, "xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx"
// in lower case. One money action mints one key and reuses it for every attempt.
QString uuidV4();
