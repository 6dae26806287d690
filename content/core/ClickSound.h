#pragma once
// The button click, synthesised: a few milliseconds of low-passed noise for the tick, under a
// short decaying 1.8 kHz sine for the tone. Mono samples in [-1, 1], the same on every run.
#include <vector>

std::vector<float> synthesiseClick(int sampleRate);
