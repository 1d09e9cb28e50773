#pragma once

// Sets the process's time zone to Cairo's standard time; the wall clock every library reads
// stands at noon there on one fixed day (fixed_clock.cpp).
void useFixedClock();
