/*
 * Moves typed preferences to and from the engine's store, with the store call chosen at compile
 * time from T. Writing and flushing are separate steps, and only save does both.
 */
#include "game/core/PrefKeys.h"

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

using sky::Preferences;

template <class T>
T Pref<T>::get() const {
    if constexpr (std::is_same_v<T, int>) {
        int v = Preferences::getInt(key_, default_);
        // For a range of 0..9, a stored 12 reads as 9 and -3 as 0. The store keeps the bad value,
        // so the warning repeats on each read.
        if (v < lo_ || v > hi_) {
            int clamped = v < lo_ ? lo_ : hi_;
            LOG_WARN("preference " << key_ << " = " << v << " is out of range, using " << clamped);
            return clamped;
        }
        return v;
    } else if constexpr (std::is_same_v<T, float>) {
        return Preferences::getFloat(key_, default_);
    } else {
        return Preferences::getString(key_, default_);
    }
}

template <class T>
void Pref<T>::set(const T& value) const {
    if constexpr (std::is_same_v<T, int>) Preferences::setInt(key_, value);
    else if constexpr (std::is_same_v<T, float>) Preferences::setFloat(key_, value);
    else Preferences::setString(key_, value);
}

template <class T>
void Pref<T>::save(const T& value) const {
    set(value);
    Preferences::save();
}

template <class T>
bool Pref<T>::exists() const { return Preferences::hasKey(key_); }

template <class T>
void Pref<T>::erase() const { Preferences::deleteKey(key_); }

// The store holds exactly these three types.
template class Pref<int>;
// The template bodies live in this file, so other files link against these instantiations.
template class Pref<float>;
template class Pref<std::string>;

namespace PrefKeys {
void saveAll() { Preferences::save(); }
void eraseAll() { Preferences::deleteAll(); }
} // namespace PrefKeys
