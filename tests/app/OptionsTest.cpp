// The command line: flags with values, and values refused before anything starts.
#include "app/Options.h"

#include <gtest/gtest.h>

namespace sky::app {
namespace {

// Puts a program name in front, so the cases list only flags. args is taken by value, so the
// insert changes a copy and c.args[0] in the table test below is still the flag.
std::optional<Options> parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "skyrun");
    return parseOptions(args, error);
}

TEST(OptionsTest, FlagsAndValues) {
    std::string error;
    // Mixes both spellings on purpose: --width=640 carries its value in one argument, --height
    // takes the next one.
    auto o = parse({"--headless", "--frames", "10", "--width=640", "--height", "360", "--scene", "Garage",
                    "--data-dir", "/tmp/d", "--touch"},
                   error);
    // Stops the test here on failure, since the checks below dereference o.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->touch);
    EXPECT_EQ(o->frames, 10);
    EXPECT_EQ(o->width, 640);
    EXPECT_EQ(o->height, 360);
    EXPECT_EQ(o->scene, "Garage");
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(parse({}, error)->frames, -1) << "no --frames runs until quit";
}

TEST(OptionsTest, BadValuesAreRefusedWithTheirFlag) {
    // errorPart is only a piece of the message, so rows such as 1.5 pin just the flag's name.
    struct Case { std::vector<std::string> args; const char* errorPart; } cases[] = {
        {{"--frames", "-5"}, "--frames needs a whole number from 0"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--width", "100000"}, "--width needs a whole number from 16 to 8192"},
        {{"--height", "0"}, "--height"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--renderer", "vulkan"}, "--renderer must be"},
        {{"--bogus"}, "unknown flag '--bogus'"},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a message left by an earlier case cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.args[0] << ": " << error;
    }
}

} // namespace
} // namespace sky::app
