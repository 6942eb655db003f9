// A printer model's name names its records in the working folder (MODEL,
// MODEL.nv, MODEL.nv.sent): it must be a name, never a path.
#pragma once

#include <string>

namespace stampa {

inline constexpr std::size_t kMaxModelNameBytes = 64;

// 1..64 bytes without '/', '\', ':' (a drive or a stream on Windows), "..",
// or control characters; a name of dots alone is no name either.
bool ValidModelName(const std::string& name);

}  // namespace stampa
