#pragma once
// An engine with the audio system in it, silent clips of a given length and sources made off
// playOnAwake, so each test starts what it means to.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/Core.h"

#include <gtest/gtest.h>

namespace sky::test {

inline std::shared_ptr<AudioClip> silentClip(float seconds, const char* name = "clip") {
    return synth::toClip(synth::Signal(seconds), name);
}

class AudioFixture : public ::testing::Test {
protected:
    explicit AudioFixture(std::unique_ptr<AudioBackend> backend = nullptr)
        : audio(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}
    void SetUp() override {
        SceneManager::reset(false);
        AudioListener::pause = false;
        AudioListener::volume = 1.0f;
        engine.addSystem(&audio);
    }
    void TearDown() override {
        engine.removeSystem(&audio);
        AudioListener::pause = false;
        AudioListener::volume = 1.0f;
        SceneManager::reset(false);
    }
    AudioSource* source(std::shared_ptr<AudioClip> clip, bool loop = false) {
        auto* s = GameObject::create("Speaker")->addComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.runFrame(dt);
    }
    Engine engine;
    AudioSystem audio;
};

} // namespace sky::test
