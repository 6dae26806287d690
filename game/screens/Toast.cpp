/*
 * Puts a message on screen by activating its own object, then counts the time down in update and
 * deactivates the object at zero.
 */
#include "game/screens/Toast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"

void Toast::awake() {
    if (!toastText) toastText = gameObject().getComponentInChildren<sky::Text>(true);
    Config::myToast = this;
    gameObject().setActive(false);
    count = 0;
}

void Toast::showToast(const std::string& message) {
    count = kSeconds;
    // An unset reference skips the text, yet the countdown and activation go ahead.
    if (auto* t = toastText.get()) t->setText(message);
    gameObject().setActive(true);
}

void Toast::update() {
    // Unscaled: a toast over a paused screen still goes away.
    count -= sky::Time::unscaledDeltaTime();
    if (count <= 0) {
        count = 0;
        gameObject().setActive(false);
    }
}
