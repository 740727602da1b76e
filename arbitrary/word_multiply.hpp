// Products of word sequences (see words.hpp for the conventions). The entry points choose the
// algorithm by size; the schoolbook routines stay beside them as the reference they are tested
// against.
#pragma once

#include <cstddef>

#include "words.hpp"

namespace words {

// r[0, na + nb) := a[0, na) * b[0, nb); requires na >= 1, nb >= 1; r overlaps neither a nor b.
void multiply(word* r, const word* a, std::size_t na, const word* b, std::size_t nb);
// r[0, 2n) := a[0, n)^2; requires n >= 1; r does not overlap a.
void square(word* r, const word* a, std::size_t n);

// The schoolbook product, one row per word of b; same contract as multiply.
void multiply_basecase(word* r, const word* a, std::size_t na, const word* b, std::size_t nb);
// The schoolbook square, each cross product once and doubled; same contract as square.
void square_basecase(word* r, const word* a, std::size_t n);

}  // namespace words
