#include "core/Screens.h"

// Each subsystem adds its windows here, one line per window class.
void registerAllScreens(ScreenRegistry& registry)
{
    (void)registry;
}
