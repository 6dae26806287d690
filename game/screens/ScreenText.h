#pragma once
// Text helpers every screen shares: the translation of a subtree through the screen's own
// table (English scene text -> displayed Chinese), texts set at fixed paths, and null-safe shows.
#include "engine/core/Handle.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace sky {
class GameObject;
class Text;
} // namespace sky

using TextDict = std::unordered_map<std::string, std::string>;

namespace ScreenText {
/// Every text under `root` (inactive ones too) whose whole text is a key gets the value. With
/// `replaceCP`, any other text has each "CP" replaced by "关卡".
void translate(sky::GameObject* root, const TextDict& dict, bool replaceCP = false);
/// The Text on the object at `path` under `root`, or null.
sky::Text* at(sky::GameObject* root, std::string_view path);
void set(sky::GameObject* root, std::string_view path, std::string text);
/// Sets the text only when it changed (steady texts cost nothing).
void set(sky::Text* text, const std::string& value);
void show(const sky::Ref<sky::GameObject>& obj, bool on);
/// Replaces each `from` in `s` by `to`.
std::string replaceAll(std::string s, std::string_view from, std::string_view to);
/// The shortest decimal of a float value ("50", "2.5").
std::string number(float v);
} // namespace ScreenText
