// Inputs that once made a fuzz target fail, kept as ordinary tests.
#include <gtest/gtest.h>
