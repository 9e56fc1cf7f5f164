// The helpers of the diagram tests now live in tests/support/; this path
// stays for the tests that still include it from here.
#pragma once

#include "../support/diagram_test_support.h"
