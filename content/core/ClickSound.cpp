/*
 * Renders a falling sine blip and a noise burst separately, filters only the noise, then mixes,
 * levels and converts them to a clip.
 */
#include "content/core/ClickSound.h"

#include "engine/audio/Synth.h"

using namespace sky::synth;

std::shared_ptr<sky::AudioClip> makeClickClip() {
    Tone blip;
    blip.wave = Wave::Sine;
    blip.frequency = 2000.0f;
    blip.frequencyEnd = 1200.0f;
    blip.duration = 0.012f;
    blip.gain = 0.7f;
    blip.envelope = {0.001f, 0.008f, 0.3f, 0.025f};

    Tone tick;
    tick.wave = Wave::Noise;
    tick.duration = 0.002f;
    tick.gain = 0.8f;
    tick.envelope = {0.0005f, 0.0f, 1.0f, 0.004f};
    tick.seed = 7;

    Signal s = render(blip);
    Signal noise = render(tick);
    lowPass(noise, 4000.0f);
    mix(s, noise);
    // Levelling follows the mix, so the peak holds for the sum of both parts.
    normalize(s, 0.6f); // headroom under the music
    fade(s, 0.0005f, 0.003f);
    return toClip(s, "click");
}
