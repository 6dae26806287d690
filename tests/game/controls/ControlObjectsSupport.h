#pragma once
// The game scene's control objects as content/ builds them, with their commands going to the
// recorder: the fixture for the input methods and the control manager.
#include "ControlsTestSupport.h"

#include "content/controls/ControlsContent.h"
#include "game/screens/ManageGUI.h"
#include "game/controls/GuiPad.h"
#include "game/controls/GuiPadHorizontale.h"
#include "game/controls/GuiPadVertical.h"
#include "game/controls/GuiPadXY.h"
#include "game/controls/GuiSteerWheel.h"
#include "game/controls/PlayerMove.h"

#include <algorithm>

namespace controls::test {

class ControlObjectsTest : public ControlsTest {
protected:
    /// Builds the objects and runs their first frame (the input method starts there).
    void build(bool touchMethod) {
        ControlManager::forceTouch = touchMethod;
        root = buildControlObjects();
        layout = root->getComponent<ManageGUI>();
        manager = root->getComponent<ControlManager>();
        manager->targets = &t;
        t.pads = [l = sky::Ref<ManageGUI>(layout)] { return l ? l->pads() : PadSet{}; };
        frame();
        log.clear();
    }
    PlayerMove& pm() { return *manager->playerMove; }
    /// This frame's commands that start with `prefix`.
    static Log only(const Log& l, const std::string& prefix) {
        Log out;
        std::copy_if(l.begin(), l.end(), std::back_inserter(out),
                     [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
        return out;
    }

    sky::GameObject* root = nullptr;
    ManageGUI* layout = nullptr;
    ControlManager* manager = nullptr;
};

} // namespace controls::test
