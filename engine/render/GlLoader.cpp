/*
 * Defines, fills and clears one function pointer per entry of SKY_GL_FUNCTIONS by expanding that
 * list with different macros. loaded() is true only between a load() that found each entry and the
 * next unload().
 */
#include "engine/render/GlLoader.h"

#include "engine/core/Log.h"

namespace sky::gl {

#define SKY_GL_DEFINE(type, name) type name = nullptr;
SKY_GL_FUNCTIONS(SKY_GL_DEFINE)
#undef SKY_GL_DEFINE

static bool loaded_ = false;

bool load(ProcLoader loader) {
    bool ok = true;
// GetString is looked up as "glGetString"; a miss does not stop the pass, so one run logs each
// absent name.
#define SKY_GL_LOAD(type, name)                                                         \
    name = reinterpret_cast<type>(loader("gl" #name));                                 \
    if (!name) {                                                                         \
        LOG_ERROR("render: OpenGL entry point gl" #name " is missing");                  \
        ok = false;                                                                      \
    }
    SKY_GL_FUNCTIONS(SKY_GL_LOAD)
#undef SKY_GL_LOAD
    loaded_ = ok;
    return ok;
}

void unload() {
#define SKY_GL_CLEAR(type, name) name = nullptr;
    SKY_GL_FUNCTIONS(SKY_GL_CLEAR)
#undef SKY_GL_CLEAR
    loaded_ = false;
}

bool loaded() { return loaded_; }

} // namespace sky::gl
