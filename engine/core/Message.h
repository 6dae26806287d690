#pragma once
// The argument of a message sent by name (animation events, scheduled calls, the advert bridge).
#include <string>
#include <variant>

namespace sky {
using MessageArg = std::variant<std::monostate, int, float, std::string>;
}
