/*
 * Creates an OpenGL context in one of two ways, an SDL window or a surfaceless EGL context, and
 * fills the gl:: entry points from whichever was made. Both paths end by marking the object valid
 * and raising the shared generation, and a failure after the first resources exist goes through
 * destroy(). That method copes with a half-built object because it tests each handle before
 * releasing it.
 */
#include "engine/render/GlContext.h"

#include "engine/core/Log.h"
#include "engine/render/GlLoader.h"

#include <SDL.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace sky {

namespace {
void* sdlProc(const char* name) { return SDL_GL_GetProcAddress(name); }
void* eglProc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }
} // namespace

GlContext::~GlContext() { destroy(); }

bool GlContext::createWindow(const std::string& title, int w, int h, bool fullscreen, bool resizable, bool vsync) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LOG_WARN("render: SDL video unavailable: " << SDL_GetError());
        return false;
    }
    // Recorded before anything else can fail, so destroy() balances the subsystem init even when
    // there is no window yet.
    sdlVideo_ = true;
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both calls.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        LOG_WARN("render: cannot create window: " << SDL_GetError());
        destroy();
        return false;
    }
    sdlContext_ = SDL_GL_CreateContext(window_);
    if (!sdlContext_) {
        LOG_WARN("render: cannot create OpenGL 3.3 context: " << SDL_GetError());
        destroy();
        return false;
    }
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    // Entry points are looked up only now because SDL_GL_CreateContext has just made the context
    // current.
    if (!gl::load(sdlProc)) {
        destroy();
        return false;
    }
    valid_ = live_ = true;
    ++generation_;
    LOG_INFO("render: window " << w << "x" << h << ", " << reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
    return true;
}

bool GlContext::createOffscreen() {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        LOG_WARN("render: EGL has no eglGetPlatformDisplayEXT");
        return false;
    }
    EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
        LOG_WARN("render: EGL surfaceless display unavailable");
        return false;
    }
    // Stored before the context exists so that destroy() can release the current binding on the
    // failure paths below.
    eglDisplay_ = dpy;
    // Desktop GL 3.3 core first; GLES 3.0 (the phone API) when that is all there is.
    EGLContext ctx = EGL_NO_CONTEXT;
    if (eglBindAPI(EGL_OPENGL_API)) {
        const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        ctx = eglCreateContext(dpy, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attrs);
    }
    if (ctx == EGL_NO_CONTEXT && eglBindAPI(EGL_OPENGL_ES_API)) {
        const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        ctx = eglCreateContext(dpy, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attrs);
        // Set only when the fallback succeeds, so isGLES() stays false for a desktop context.
        gles_ = ctx != EGL_NO_CONTEXT;
    }
    if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        LOG_WARN("render: cannot create a surfaceless EGL context (error 0x" << std::hex << eglGetError() << ")");
        // ctx has not been handed to eglContext_ yet, so destroy() would not know about it and it
        // is freed here.
        if (ctx != EGL_NO_CONTEXT) eglDestroyContext(dpy, ctx);
        destroy();
        return false;
    }
    eglContext_ = ctx;
    if (!gl::load(eglProc)) {
        destroy();
        return false;
    }
    valid_ = live_ = true;
    ++generation_;
    LOG_INFO("render: off-screen EGL " << major << "." << minor << ", "
                                       << reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
    return true;
}

void GlContext::destroy() {
    // An object that never became valid, or was already destroyed, leaves the shared live_ flag
    // alone. The destructor calls this method again after an explicit destroy(), so a repeat must
    // not disturb that flag.
    if (valid_) live_ = false;
    valid_ = false;
    gl::unload();
    // Teardown runs in reverse order of creation: context, then the window it draws to, then the
    // video subsystem.
    if (sdlContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlContext_));
    sdlContext_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdlVideo_ = false;
    if (eglDisplay_) {
        // The context is released first, since EGL only defers the destruction of one that is
        // still current.
        eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (eglContext_) eglDestroyContext(eglDisplay_, eglContext_);
        // The display stays initialised: Mesa shares it per process, and terminating it under
        // a second renderer (tests make several) would pull its context away.
    }
    eglContext_ = nullptr;
    eglDisplay_ = nullptr;
}

bool GlContext::drawableSize(int& w, int& h) const {
    if (!window_) return false;
    // On a high-DPI display this can exceed the size passed to createWindow(), which is in window
    // units.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return true;
}

float GlContext::displayDpi() const {
    if (!window_) return 0;
    float ddpi = 0;
    // Returns 0 when SDL cannot tell, the same answer as without a window, so callers must treat 0
    // as unknown.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) != 0) return 0;
    return ddpi;
}

void GlContext::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void GlContext::setFullscreen(bool on) {
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

} // namespace sky
