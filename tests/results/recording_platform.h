// The helpers of the results tests now live in tests/support/; this path
// stays for the tests that still include it from here.
#pragma once

#include "../support/recording_platform.h"
