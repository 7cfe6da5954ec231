/*
 * Turns the system time's ten-thousandths of a millisecond into milliseconds and waits through
 * modGlobal::Delay.
 */
#include "app/SplashTiming.h"

#include "core/services/modGlobal.h"

SplashTiming SystemSplashTiming() {
    return {[] { return static_cast<double>(modGlobal::GetSystemTimeMs().tenThousandths) / 10000.0; },
            [](int16_t ms) { modGlobal::Delay(ms); }};
}
