#include "engine/platform/Md5.h"

#include <gtest/gtest.h>

namespace {

struct Md5Case {
    const char* input;
    const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const Md5Case kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, MatchesEveryRfc1321Vector) {
    for (const auto& c : kRfc1321) EXPECT_EQ(sky::md5Hex(c.input), c.digest) << '"' << c.input << '"';
}

TEST(Md5, HashesBytesNotCStrings) {
    // An embedded NUL is part of the input, and UTF-8 text is hashed byte for byte.
    EXPECT_EQ(sky::md5Hex(std::string_view("\0", 1)), "93b885adfe0da089cdf634904fd59f71");
    EXPECT_EQ(sky::md5Hex("你好"), "7eca689f0d3389d9dea66ae112e5cfd7");
}

} // namespace
