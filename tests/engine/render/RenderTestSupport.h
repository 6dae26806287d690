#pragma once
// A fresh engine and scene per test, helpers that place coloured boxes and a camera, and an
// off-screen renderer for the tests that read pixels back (they skip where EGL is missing).
#include "engine/core/Core.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>
#include <memory>

namespace sky::test {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::reset(false);
        engine = std::make_unique<Engine>();
        RenderSettings::reset();
        Screen::setSize(320, 240);
    }
    void TearDown() override {
        renderer.reset();
        engine.reset();
        SceneManager::reset(false);
        RenderSettings::reset();
    }

    /// Makes an off-screen renderer of w x h; false when EGL surfaceless is not available.
    bool offscreen(int w = 320, int h = 240) {
        RenderConfig cfg;
        cfg.backend = RenderBackend::Offscreen;
        cfg.width = w;
        cfg.height = h;
        renderer = std::make_unique<RenderSystem>(cfg);
        return renderer->backend() == RenderBackend::Offscreen;
    }

    GameObject* box(Vector3 pos, Vector3 size, Color c, int layer = 0, MaterialKind kind = MaterialKind::Unlit) {
        auto* go = GameObject::create("Box");
        go->transform().setPosition(pos);
        go->setLayer(layer);
        go->addComponent<MeshFilter>()->mesh = MeshBuilder::box(size);
        auto mat = std::make_shared<Material>("Box", kind);
        mat->color = c;
        go->addComponent<MeshRenderer>()->setSharedMaterial(mat);
        return go;
    }

    Camera* camera(Vector3 pos, Vector3 lookAt, Color bg = Color::black()) {
        auto* go = GameObject::create("Camera");
        go->setTag("MainCamera");
        go->transform().setPosition(pos);
        go->transform().lookAt(lookAt);
        auto* cam = go->addComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = bg;
        return cam;
    }

    /// Renders one frame and returns its pixels.
    std::unique_ptr<Texture2D> frame() {
        renderer->render();
        auto t = std::make_unique<Texture2D>(1, 1, TextureFormat::RGB24);
        EXPECT_TRUE(renderer->readFrame(*t));
        return t;
    }

    static bool near(Color a, Color b, float tol = 0.06f) {
        return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderSystem> renderer;
};

#define SKIP_WITHOUT_EGL(ok) \
    if (!(ok)) GTEST_SKIP() << "EGL surfaceless (Mesa) is not available on this machine; pixel test skipped"

} // namespace sky::test
