/*
 * Holds the process's one Globals, built on the first call.
 */
#include "shell/Globals.h"

namespace kiv::shell {

Globals& globals()
{
    static Globals g;
    return g;
}

} // namespace kiv::shell
