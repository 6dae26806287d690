/*
 * Checks how StartUp turns a pixel size and density into a device class, a reference size and
 * scale ratios, all left in the static fields of Config. A table drives ComputeScreenProfile
 * directly, with no scene or engine, and further tests cover an empty screen and the density
 * fallback. Since the results are global, the tests reset Config around their work.
 */
#include "game/core/Config.h"
#include "game/core/StartUp.h"

#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

namespace {

enum Class { None, Mini, MiniTab, Tab };

struct ProfileCase {
    int width, height;
    float dpi;
    Class screenClass;
    float fictifWidth, fictifHeight, widthRatio, heightRatio;
    const char* why;
};

// Folds the three flags into one value for comparison, and checks that no two are set together,
// since the order of the ifs would hide that.
Class classOf() {
    EXPECT_LE(int(Config::Mini) + int(Config::MiniTablette) + int(Config::Tablette), 1) << "at most one class";
    if (Config::Mini) return Mini;
    if (Config::MiniTablette) return MiniTab;
    if (Config::Tablette) return Tab;
    return None;
}

TEST(ScreenProfile, ClassificationAndReferenceFitting) {
    // Inches here are the long side over the density: 1320 / 240 = 5.5. Up to aspect 1.82 the
    // reference width stays 800 and the height follows: 1920x1080 gives 800 / 1.778 = 450 and
    // ratio 1920 / 800 = 2.4. Above it the height stays 480 and the width grows: 2340x1080 gives
    // 480 * 2.167 = 1040 and ratio 2.25.
    const ProfileCase cases[] = {
        {1920, 1080, 440, MiniTab, 800, 450, 2.4f, 2.4f, "4.36 in phone, aspect 1.78 heightens"},
        {2560, 1600, 320, Tab, 800, 500, 3.2f, 3.2f, "8 in tablet"},
        {2340, 1080, 440, MiniTab, 1040, 480, 2.25f, 2.25f, "aspect 2.17 widens"},
        {640, 360, 320, Mini, 800, 450, 0.8f, 0.8f, "fewer than 700 pixels across"},
        {1024, 600, 160, None, 800, 468.75f, 1.28f, 1.28f, "mid-size: no class"},
        {1320, 720, 240, MiniTab, 880, 480, 1.5f, 1.5f, "exactly 5.5 in is not a tablet"},
        {1320, 720, 239, Tab, 880, 480, 1.5f, 1.5f, "just above 5.5 in"},
        {1280, 720, 320, MiniTab, 800, 450, 1.6f, 1.6f, "exactly 4.0 in is a small tablet"},
        {1280, 720, 321, None, 800, 450, 1.6f, 1.6f, "below 4.0 in: no class"},
        {1920, 1080, 0, None, 800, 450, 2.4f, 2.4f, "unknown density on a large screen: no class"},
        {1080, 1920, 440, MiniTab, 800, 450, 2.4f, 2.4f, "portrait report is read as landscape"},
        {1456, 800, 160, Tab, 800, 439.56045f, 1.82f, 1.82f, "aspect exactly 1.82 heightens"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears the previous row's flags, so a class can't carry over into a row that expects
        // none.
        Config::resetForTests();
        StartUp::ComputeScreenProfile(c.width, c.height, c.dpi);
        EXPECT_EQ(classOf(), c.screenClass);
        EXPECT_FLOAT_EQ(Config::screenDPI, c.dpi);
        EXPECT_FLOAT_EQ(Config::FictifWidth, c.fictifWidth);
        EXPECT_FLOAT_EQ(Config::FictifHeight, c.fictifHeight);
        EXPECT_FLOAT_EQ(Config::WidthRatio, c.widthRatio);
        EXPECT_FLOAT_EQ(Config::HeightRatio, c.heightRatio);
        // The real ratios compare with a fixed 800x480 and don't follow the fitted height:
        // 1920x1080 gives 2.4 and 2.25, where both fitted ratios are 2.4.
        float longSide = float(std::max(c.width, c.height)), shortSide = float(std::min(c.width, c.height));
        EXPECT_FLOAT_EQ(Config::WidthRealRatio, longSide / 800.0f);
        EXPECT_FLOAT_EQ(Config::HeightRealRatio, shortSide / 480.0f);
    }
    Config::resetForTests();
}

TEST(ScreenProfile, EmptyScreenFallsBackToTheReference) {
    Config::resetForTests();
    // With no pixels there is no aspect to fit, so the reference stays 800x480 and both ratios are
    // 1.
    StartUp::ComputeScreenProfile(0, 0, 149);
    EXPECT_FLOAT_EQ(Config::FictifWidth, 800);
    EXPECT_FLOAT_EQ(Config::FictifHeight, 480);
    EXPECT_FLOAT_EQ(Config::WidthRatio, 1);
    EXPECT_FLOAT_EQ(Config::HeightRatio, 1);
    Config::resetForTests();
}

TEST(ScreenProfile, DesktopWithoutDensityUses149) {
    // The density is global to the process, so the old value is put back at the end.
    float saved = sky::Screen::dpi();
    sky::Screen::setDpi(0);
    EXPECT_FLOAT_EQ(StartUp::DeviceDpi(), 149.0f);
    sky::Screen::setDpi(96);
    EXPECT_FLOAT_EQ(StartUp::DeviceDpi(), 96.0f);
    sky::Screen::setDpi(saved);
}

} // namespace
