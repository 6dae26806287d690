/*
 * Pins down how preferences are stored and read: the text of built keys, the value given for an
 * absent key, the type kept for each value, the bounds put on ids, and the effect of eraseAll. The
 * tests write through the PrefKeys objects and, for types, ask sky::Preferences about the same
 * key.
 */
#include "game/core/PrefKeys.h"

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

namespace {

// The preference store is shared by the whole process, so it is emptied before each test, to let
// the defaults show, and after it, so that nothing reaches the next suite.
class PrefKeysTest : public ::testing::Test {
protected:
    void SetUp() override { sky::Preferences::deleteAll(); }
    void TearDown() override { sky::Preferences::deleteAll(); }
};

// The key texts are the saved-data format: a changed text loses every player's progress.
TEST_F(PrefKeysTest, BuiltKeysAreDecimalConcatenations) {
    const struct {
        std::string key, expected;
    } cases[] = {
        {PrefKeys::carTexture(3).key(), "car3-texture"}, {PrefKeys::carRender(0).key(), "car0-render"},
        {PrefKeys::carTire(9).key(), "car9-tire"},       {PrefKeys::carUnlocked(3).key(), "car-3"},
        {PrefKeys::charUnlocked(1).key(), "char-1"},     {PrefKeys::tireUnlocked(1).key(), "iap-tire1"},
        {PrefKeys::plateUnlocked(7).key(), "iap-plate7"}, {PrefKeys::musicCarUnlocked(5).key(), "iap-musiccar5"},
        {PrefKeys::cpTime(7).key(), "cp7-time"},         {PrefKeys::cpTime(13).key(), "cp13-time"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST_F(PrefKeysTest, AbsentKeysGiveTheirDefaults) {
    // Several defaults are not zero, so the default has to come from the key object itself.
    EXPECT_EQ(PrefKeys::stars.get(), 3);
    EXPECT_EQ(PrefKeys::lefthand.get(), 1);
    EXPECT_EQ(PrefKeys::pad.get(), 1);
    EXPECT_EQ(PrefKeys::adunpersonalised.get(), -1);
    EXPECT_EQ(PrefKeys::dailybonus.get(), 1);
    EXPECT_EQ(PrefKeys::secfirstlaunch.get(), "0");
    EXPECT_FLOAT_EQ(PrefKeys::cpTime(5).get(), 0.0f);
    // An absent time and a stored 0 both read as 0, so only exists() tells them apart.
    EXPECT_FALSE(PrefKeys::cpTime(5).exists());
}

TEST_F(PrefKeysTest, EachKeyKeepsItsType) {
    PrefKeys::cpTime(5).save(61.25f);
    // Kept as text because a float has too few digits for this number and would drop the .5.
    PrefKeys::secfirstlaunch.save("283996800.5");
    PrefKeys::coins.save(250);
    EXPECT_EQ(sky::Preferences::typeOf(PrefKeys::cpTime(5).key()), sky::Preferences::Type::Float);
    EXPECT_EQ(sky::Preferences::typeOf(PrefKeys::secfirstlaunch.key()), sky::Preferences::Type::String);
    EXPECT_EQ(sky::Preferences::typeOf(PrefKeys::coins.key()), sky::Preferences::Type::Int);
    EXPECT_FLOAT_EQ(PrefKeys::cpTime(5).get(), 61.25f);
    EXPECT_EQ(PrefKeys::secfirstlaunch.get(), "283996800.5");
    EXPECT_EQ(PrefKeys::coins.get(), 250);
}

TEST_F(PrefKeysTest, StoredIdsAreClampedWithALogLine) {
    // By the time get returns, the id is inside its range: car 12 reads as 9 and car -1 as 0. The
    // last row is already in range, so it must come back unchanged and log nothing.
    const struct {
        IntPref pref;
        int stored, expected;
    } cases[] = {
        {PrefKeys::carId, 12, 9},          {PrefKeys::carId, -1, 0},        {PrefKeys::charId, 5, 4},
        {PrefKeys::carTexture(2), 9, 4},   {PrefKeys::carRender(2), 3, 1},  {PrefKeys::carTire(2), 6, 5},
        {PrefKeys::musiccar, 6, 5},        {PrefKeys::carId, 4, 4},
    };
    for (const auto& c : cases) {
        // Cleared for each case, or a line logged by an earlier row would still be found for the
        // row that must stay silent.
        sky::Log::clearCaptured();
        c.pref.set(c.stored);
        EXPECT_EQ(c.pref.get(), c.expected) << c.pref.key();
        EXPECT_EQ(sky::Log::contains("out of range"), c.stored != c.expected) << c.pref.key();
    }
    // Quality is not clamped: a stored level out of range means "apply none".
    PrefKeys::quality.set(4);
    EXPECT_EQ(PrefKeys::quality.get(), 4);
}

TEST_F(PrefKeysTest, EraseAllReturnsEveryKeyToItsDefault) {
    // One key with a default other than zero and one built key, so both kinds are seen to go back.
    PrefKeys::stars.save(10);
    PrefKeys::carUnlocked(4).save(1);
    PrefKeys::eraseAll();
    EXPECT_EQ(PrefKeys::stars.get(), 3);
    EXPECT_EQ(PrefKeys::carUnlocked(4).get(), 0);
}

} // namespace
