/*
 * Finds scene texts by subtree or path and rewrites them, skipping null objects and paths that are
 * not found.
 */
#include "game/screens/ScreenText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace ScreenText {

void translate(sky::GameObject* root, const TextDict& dict, bool replaceCP) {
    if (!root) return;
    for (sky::Text* t : root->getComponentsInChildren<sky::Text>(true)) {
        // A whole-text match wins, so replaceCP only touches texts the table lacks.
        auto it = dict.find(t->text());
        if (it != dict.end()) t->setText(it->second);
        else if (replaceCP && t->text().find("CP") != std::string::npos) t->setText(replaceAll(t->text(), "CP", "关卡"));
    }
}

sky::Text* at(sky::GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    sky::Transform* t = root->transform().find(path);
    return t ? t->gameObject().getComponent<sky::Text>() : nullptr;
}

void set(sky::GameObject* root, std::string_view path, std::string text) {
    if (auto* t = at(root, path)) t->setText(std::move(text));
}

void set(sky::Text* text, const std::string& value) {
    if (text && text->text() != value) text->setText(value);
}

void show(const sky::Ref<sky::GameObject>& obj, bool on) {
    if (auto* g = obj.get()) g->setActive(on);
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    if (from.empty()) return s;
    // The search resumes behind the inserted text, so `to` may contain `from`: "a" to "aa" turns
    // "aba" into "aabaa".
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    return s;
}

std::string number(float v) {
    char buf[32];
    // Whole values below 1e9 print all their digits, where %g keeps six: 1234567 would become
    // 1.23457e+06. The finite and range tests also keep the cast to long long defined.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9f) std::snprintf(buf, sizeof buf, "%lld", (long long)v);
    else std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

} // namespace ScreenText
