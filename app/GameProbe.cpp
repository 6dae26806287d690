/*
 * Turns the running game into JSON and finds its objects for the automation commands. Component
 * values come from GameStateProbe, while this code walks the scene, resolves paths and shapes the
 * results. The searches return paths and not pointers, so a caller can pass one back to
 * objectAtPath in a later command.
 */
#include "app/GameProbe.h"

#include "engine/core/Core.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScreenTexture.h"
#include "game/core/Config.h"
#include "app/GameReadouts.h"

#include <algorithm>

namespace sky::app {

using nlohmann::json;

namespace {
json vec(Vector3 v) { return json::array({v.x, v.y, v.z}); }

void collectObjects(std::vector<GameObject*>& out) {
    SceneManager::forEachObject([&](GameObject& g) { out.push_back(&g); });
}
} // namespace

// Every key is present even with no run or car, since the until command refuses a field it cannot
// find. Without a car carPosition is null and the speed is 0.
json gameState() {
    RunSnapshot run = GameStateProbe::snapshot();
    json s;
    s["scene"] = SceneManager::activeSceneName();
    s["step"] = Config::Step;
    s["missionStep"] = Config::MissionStep;
    s["playerControl"] = int(Config::PlayerControl);
    s["checkpoint"] = run.checkpoint;
    s["bestCheckpoint"] = run.bestCheckpoint;
    s["clock"] = run.clock;
    s["coins"] = Config::COINS;
    s["stars"] = Config::STARS;
    s["nos"] = run.nos;
    s["speedKmh"] = run.speedKmh;
    s["carPosition"] = run.hasCar ? vec(run.carPosition) : json(nullptr);
    s["timeScale"] = Time::timeScale();
    s["frame"] = Time::frameCount();
    return s;
}

// Splits "/Menu/Panel/Ok" into the root name "Menu" and the rest "Panel/Ok", which is looked up
// below that root. The leading slash is optional, and a path with no further slash names the root
// itself. Null means no match.
GameObject* objectAtPath(const std::string& path) {
    std::string_view p = path;
    if (p.starts_with('/')) p.remove_prefix(1);
    size_t slash = p.find('/');
    std::string_view rootName = p.substr(0, slash);
    GameObject* found = nullptr;
    GameObject* fallback = nullptr;
    SceneManager::forEachObject([&](GameObject& g) {
        // The walk has no early exit, so once an active match is found the remaining objects are
        // skipped here.
        if (found || g.transform().parent() || g.name() != rootName) return;
        GameObject* hit = &g;
        if (slash != std::string_view::npos) {
            Transform* t = g.transform().find(p.substr(slash + 1));
            hit = t ? &t->gameObject() : nullptr;
        }
        if (!hit) return;
        // Prefer an active match when several roots share the name.
        if (hit->activeInHierarchy()) found = hit;
        else if (!fallback) fallback = hit;
    });
    return found ? found : fallback;
}

json describeObject(GameObject& obj) {
    json d;
    d["path"] = obj.transform().path();
    d["active"] = obj.activeInHierarchy();
    d["position"] = vec(obj.transform().position());
    UiFacts ui = GameStateProbe::uiFacts(obj);
    // Objects that are not UI leave these keys out, and "text" appears only when there is a text
    // component.
    if (ui.isUi) {
        if (ui.hasText) d["text"] = ui.text;
        d["visible"] = ui.visible;
        d["interactable"] = ui.interactable;
    }
    // Screen textures (the touch pads) sit at a pixel rectangle, origin bottom left, which is
    // where a scripted touch must land.
    if (auto* st = obj.getComponent<ScreenTexture>()) {
        const Rect& r = st->pixelInset;
        d["rect"] = json::array({r.x, r.y, r.width, r.height});
    }
    return d;
}

namespace {
// Ranks visible UI (2) above active objects that are not UI (1), and those above hidden or
// inactive ones (0). The sort is stable, so equals keep their scene order.
std::vector<std::string> visibleFirst(std::vector<GameObject*> hits) {
    std::stable_sort(hits.begin(), hits.end(), [](GameObject* a, GameObject* b) {
        return GameStateProbe::uiFacts(*a).visibleOrActive() > GameStateProbe::uiFacts(*b).visibleOrActive();
    });
    std::vector<std::string> out;
    for (auto* g : hits) out.push_back(g->transform().path());
    return out;
}
} // namespace

std::vector<std::string> findByName(const std::string& name) {
    std::vector<GameObject*> all, hits;
    collectObjects(all);
    for (auto* g : all)
        if (g->name() == name) hits.push_back(g);
    return visibleFirst(hits);
}

std::vector<std::string> findByText(const std::string& text) {
    std::vector<GameObject*> all, hits;
    collectObjects(all);
    for (auto* g : all) {
        UiFacts f = GameStateProbe::uiFacts(*g);
        // A text is found by what it holds or by what it reads on screen, without its tags.
        if (f.hasText && (f.text == text || stripRichText(f.text) == text)) hits.push_back(g);
    }
    return visibleFirst(hits);
}

bool clickObject(GameObject& obj, std::string& error) { return GameStateProbe::click(obj, error); }

} // namespace sky::app
