#pragma once
// The few audio calls the game core makes: the global listener pause that "mute all" holds.
namespace CoreAudio {
/// Pauses or resumes every sound at once.
void setListenerPaused(bool paused);
bool listenerPaused();
} // namespace CoreAudio
