/*
 * Checks the quality presets through QualitySettings, whose state is global and so outlives each
 * test. Changing the level feeds three results: the filter a texture is drawn with, a revision
 * counter that moves when expensive changes are allowed, and the cap on live particles. The
 * fixture therefore puts the presets back before the engine goes down.
 */
#include "RenderTestSupport.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"

using namespace sky;
using namespace sky::test;

class PresetTest : public RenderTest {
protected:
    void TearDown() override {
        // The first test reads level 2 without setting it, so a level left over from another test
        // would fail it.
        QualitySettings::reset();
        RenderTest::TearDown();
    }
};

TEST_F(PresetTest, PresetsGoFromCheapestToBestAndTheBestIsTheDefault) {
    ASSERT_EQ(QualitySettings::count(), 3);
    EXPECT_EQ(QualitySettings::level(), 2);
    EXPECT_EQ(QualitySettings::effectiveFilter(FilterMode::Trilinear), FilterMode::Trilinear);
    const struct {
        int asked, level;
        bool trilinear;
        FilterMode drawnWith;
    } cases[] = {
        {0, 0, false, FilterMode::Bilinear}, {1, 1, false, FilterMode::Bilinear}, {2, 2, true, FilterMode::Trilinear},
        {-3, 0, false, FilterMode::Bilinear}, {9, 2, true, FilterMode::Trilinear},
    };
    // Levels outside 0..2 are clamped to the nearest end: -3 gives 0 and 9 gives 2.
    for (const auto& c : cases) {
        QualitySettings::setLevel(c.asked, false);
        EXPECT_EQ(QualitySettings::level(), c.level) << c.asked;
        EXPECT_EQ(QualitySettings::preset().trilinearFiltering, c.trilinear) << c.asked;
        EXPECT_EQ(QualitySettings::effectiveFilter(FilterMode::Trilinear), c.drawnWith) << c.asked;
        // Only the mip blend is given up: point and bilinear textures stay as they are.
        EXPECT_EQ(QualitySettings::effectiveFilter(FilterMode::Point), FilterMode::Point);
        EXPECT_EQ(QualitySettings::effectiveFilter(FilterMode::Bilinear), FilterMode::Bilinear);
    }
    EXPECT_TRUE(Log::contains("graphics preset 9 does not exist"));
}

TEST_F(PresetTest, OnlyExpensiveChangesRefilterWhatIsAlreadyOnTheGpu) {
    const unsigned before = QualitySettings::filterRevision();
    QualitySettings::setLevel(1, false);
    EXPECT_EQ(QualitySettings::filterRevision(), before);
    QualitySettings::setLevel(1, true);
    EXPECT_EQ(QualitySettings::filterRevision(), before + 1);
}

TEST_F(PresetTest, TheCheapestPresetHalvesEachEmittersParticles) {
    auto* ps = GameObject::create("Fx")->addComponent<ParticleSystem>();
    ps->maxParticles = 40;
    // With no emission over time and a long lifetime, the count depends on the emit() calls alone.
    ps->emissionRate = 0;
    ps->startLifetime = 100;
    ps->play();
    QualitySettings::setLevel(0, true);
    ps->emit(100);
    // Half of the 40 allowed is 20, although 100 were asked for.
    EXPECT_EQ(ps->particleCount(), 20);
    QualitySettings::setLevel(1, true);
    ps->emit(100);
    EXPECT_EQ(ps->particleCount(), 40) << "a fuller budget lets the pool fill";
    EXPECT_EQ(QualitySettings::particleLimit(1), 1);
}
