#pragma once
// Pieces of the screens' content shared by its files.
#include <memory>
#include <string>

namespace sky {
class AudioClip;
class GameObject;
} // namespace sky

namespace screens_content {
sky::GameObject* buildHud();                       // "CanvasUI" with KrankUI and the in-run buttons
sky::GameObject* buildPauseBox();
sky::GameObject* buildLostBox();
sky::GameObject* buildLoadingBox();
sky::GameObject* buildFps();
sky::GameObject* buildToast();
void registerPopups();
void registerAchievement();

// Synthesised sounds.
std::shared_ptr<sky::AudioClip> coinClip();
std::shared_ptr<sky::AudioClip> beepClip(bool go);
std::shared_ptr<sky::AudioClip> jingleClip(bool win);
std::shared_ptr<sky::AudioClip> startClip();
std::shared_ptr<sky::AudioClip> fanfareClip();

/// The root object `name` of the scene being built (the track pre-creates some empty ones), or a
/// new one.
sky::GameObject* claimRoot(const std::string& name);
} // namespace screens_content
