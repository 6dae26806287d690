#pragma once
// Every key the game keeps in the preference store, each with its one type and its default, so
// no key text is written anywhere else. Use `PrefKeys::coins.get()`, `PrefKeys::coins.save(n)`
// (write and flush, for the economy, progress and unlocks) or `PrefKeys::cpTime(5).set(t)`.
// Booleans are ints 0/1. Keys whose readers must clamp carry their range and `get` clamps.
#include <climits>
#include <string>
#include <type_traits>

template <class T>
class Pref {
public:
    Pref(std::string key, T defaultValue) : key_(std::move(key)), default_(std::move(defaultValue)) {}
    /// An int key whose stored value is clamped into [lo, hi] on reading (stored ids).
    Pref(std::string key, T defaultValue, int lo, int hi) requires std::is_same_v<T, int>
        : key_(std::move(key)), default_(defaultValue), lo_(lo), hi_(hi) {}

    const std::string& key() const { return key_; }
    const T& defaultValue() const { return default_; }

    /// The stored value, or the default when the key is absent.
    T get() const;
    /// Writes the value; it reaches the disk with the next flush.
    void set(const T& value) const;
    /// Writes the value and flushes the store at once.
    void save(const T& value) const;
    bool exists() const;
    void erase() const;

private:
    std::string key_;
    T default_;
    int lo_ = INT_MIN, hi_ = INT_MAX;
};

extern template class Pref<int>;
extern template class Pref<float>;
extern template class Pref<std::string>;

using IntPref = Pref<int>;
using FloatPref = Pref<float>;
using StringPref = Pref<std::string>;

namespace PrefKeys {

/// How many of each the game has; the clamped keys below use them.
inline constexpr int kCarCount = 10;
inline constexpr int kCharacterCount = 5;
inline constexpr int kBodyTextureCount = 5;
inline constexpr int kRenderCount = 2;
inline constexpr int kTireCount = 6;
inline constexpr int kMusicCarCount = 6;

// ---- economy and options (start-up loads them into Config) ---------------------------------
inline const IntPref coins{"coins", 0};
inline const IntPref stars{"stars", 3};
inline const IntPref lefthand{"lefthand", 1};          // non-zero: mirrored pads
inline const IntPref pad{"pad", 1};                    // 0 tilt, 1 buttons, 2 wheel
inline const IntPref quality{"quality", 0};            // -1..1; out-of-range values are kept (no level applied)
inline const IntPref muteall{"muteall", 0};            // non-zero: all sound off
inline const IntPref mutemusic{"mutemusic", 0};        // non-zero: menu and garage music off
inline const IntPref greenblood{"greenblood", 0};      // start-up writes 1; nobody reads it
inline const IntPref adunpersonalised{"adunpersonalised", -1};
inline const IntPref pubprovider{"pubprovider", 0};
inline const IntPref checklowfps{"checklowfps", 0};    // launches in which the low-fps dialog fired

// ---- choices -----------------------------------------------------------------------------
inline const IntPref carId{"car-id", 0, 0, kCarCount - 1};
inline const IntPref charId{"char-id", 0, 0, kCharacterCount - 1};
inline const IntPref plate{"plate", 0};
inline const IntPref musiccar{"musiccar", 0, 0, kMusicCarCount - 1};
/// Stock body texture of a car.
inline IntPref carTexture(int car) { return {"car" + std::to_string(car) + "-texture", 0, 0, kBodyTextureCount - 1}; }
/// Material effect of a car: gloss or matte.
inline IntPref carRender(int car) { return {"car" + std::to_string(car) + "-render", 0, 0, kRenderCount - 1}; }
/// Tire model of a car.
inline IntPref carTire(int car) { return {"car" + std::to_string(car) + "-tire", 0, 0, kTireCount - 1}; }

// ---- unlocks (1 unlocked, absent or 0 locked; never cleared) ---------------------------------
inline IntPref carUnlocked(int car) { return {"car-" + std::to_string(car), 0}; }
inline IntPref charUnlocked(int character) { return {"char-" + std::to_string(character), 0}; }
inline IntPref tireUnlocked(int tire) { return {"iap-tire" + std::to_string(tire), 0}; }
inline IntPref plateUnlocked(int plate) { return {"iap-plate" + std::to_string(plate), 0}; }
inline IntPref musicCarUnlocked(int track) { return {"iap-musiccar" + std::to_string(track), 0}; }
/// Reward keys the advert bridge may name; only keys with these prefixes are ever stored from it.
inline constexpr const char* kRewardCharPrefix = "char";
inline constexpr const char* kRewardIapPrefix = "iap";

// ---- progress ------------------------------------------------------------------------------
inline const IntPref bestcp{"bestcp", 0};                     // highest checkpoint reached, 13 = finished
/// Best run time (s) at which checkpoint `cp` (1..13) was reached; 0 = none yet.
inline FloatPref cpTime(int cp) { return {"cp" + std::to_string(cp) + "-time", 0.0f}; }
inline const IntPref finishedrun{"finishedrun", 0};
inline const IntPref finishedInOneGo{"finished_inonego", 0};
/// 1 once this installation has reported itself to the leaderboard as a new player.
inline const IntPref leaderboardNewPlayer{"ld_newplayer", 0};
inline const IntPref gpsRank{"gps_rank", 0};
inline const FloatPref gpsHighscore{"gps_highscore", 0.0f};
/// Seconds from the game epoch to the garage's first opening, as decimal text; "0" = not yet.
inline const StringPref secfirstlaunch{"secfirstlaunch", "0"};
inline const IntPref lastdailybonus{"lastdailybonus", 0};     // whole days from the game epoch
inline const IntPref dailybonus{"dailybonus", 1};             // day of the 7-day cycle

/// Flushes every pending write.
void saveAll();
/// Erases every key (the development reset buttons); Config keeps its values until a start-up.
void eraseAll();

} // namespace PrefKeys
