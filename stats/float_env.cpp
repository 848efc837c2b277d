#include "float_env.h"

#include <cfenv>
#include <cstdint>

void InitFloatEnvironment() {
    // Precision control 11 (64 bits), rounding control 00 (nearest), exception masks 3F.
    const std::uint16_t controlWord = 0x037F;
    asm volatile("fldcw %0" : : "m"(controlWord));
    std::feclearexcept(FE_ALL_EXCEPT);
}
