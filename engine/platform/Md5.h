#pragma once
// MD5 (RFC 1321) as 32 lower-case hex digits, for the leaderboard's request hash. MD5 is no
// protection against anyone who wants to forge a hash; it is only what the server checks.
//
// Use: std::string hash = md5Hex(std::to_string(type) + secretKey);   // e.g. "d41d8cd9..." for ""
#include <string>
#include <string_view>

namespace sky {

/// The digest of `bytes`; "" (with a log line) only if the crypto library refuses MD5.
std::string md5Hex(std::string_view bytes);

} // namespace sky
