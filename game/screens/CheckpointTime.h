#pragma once
// The split popups of the run: the checkpoint time with its gap to the best (green when faster
// or new, red when slower), gone after 7 s; and the start count-down "3", "2", "1", "GO", each
// with its beep, colour and pop, gone after 5 s.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <array>
#include <memory>

namespace sky {
class AudioClip;
class AudioSource;
class Text;
} // namespace sky
class UIPop;

class CheckpointTime : public sky::Component {
public:
    sky::Ref<sky::Text> txtTime, txtDeltatime;
    sky::Color colorRed{0.94f, 0.26f, 0.22f, 1}, colorGreen{0.30f, 0.90f, 0.40f, 1};
    static constexpr float kLifetime = 7;

    void awake() override;
    void SetCurrentTime(float t);
    void SetDeltaTime(float d);
};

class CountDown : public sky::Component {
public:
    std::shared_ptr<sky::AudioClip> audioCount3, audioCount0;
    sky::Ref<sky::AudioSource> myAudio;
    sky::Ref<sky::Text> myText;
    sky::Ref<UIPop> myAnim;
    std::array<sky::Color, 4> allColor{sky::Color{1, 0.33f, 0.27f, 1}, sky::Color{1, 0.62f, 0.16f, 1},
                                       sky::Color{1, 0.86f, 0.2f, 1}, sky::Color{0.35f, 0.95f, 0.45f, 1}};
    static constexpr float kLifetime = 5;

    CountDown();
    void awake() override;
    void start() override;
    /// One step: 0 "3", 1 "2", 2 "1", 3 "GO".
    void Step(int i);
};
