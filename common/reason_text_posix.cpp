/*
 * Gives the C library's strerror text for the errno value.
 */
#include <cstring>

#include "common/reason_text.h"

namespace stampa {

std::string ReasonText(int errnoValue) {
    return std::strerror(errnoValue);
}

}  // namespace stampa
