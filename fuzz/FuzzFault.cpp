/*
 * Prints the broken promise to stderr, then aborts without unwinding.
 */
#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

namespace kiv::fuzz {

void fault(const char* what)
{
    std::fprintf(stderr, "fuzz target fault: %s\n", what);
    std::abort();
}

} // namespace kiv::fuzz
