// The square-root dialogue: reads no and length, prints the root one decimal place per pass.
#pragma once

#include <iosfwd>

// Runs the whole dialogue on these streams (the end-of-run wait excluded) and returns the exit
// status: 0 after a run, non-zero after bad input, which is reported on err alone.
int run_sqrt_digits(std::istream& in, std::ostream& out, std::ostream& err);
