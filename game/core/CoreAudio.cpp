/*
 * Holds the listener's pause flag, which starts false, behind a setter and getter.
 */
#include "game/core/CoreAudio.h"

namespace CoreAudio {
namespace {
bool paused_ = false;
}
void setListenerPaused(bool paused) { paused_ = paused; }
bool listenerPaused() { return paused_; }
} // namespace CoreAudio
