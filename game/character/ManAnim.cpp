#include "game/character/ManAnim.h"

void ManAnim::awake() {}
void ManAnim::start() {}
void ManAnim::AudioPhone() {}
void ManAnim::AnimWaiting() {}
