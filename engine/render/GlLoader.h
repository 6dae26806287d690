/*
 * Keeps one list of OpenGL functions and derives the rest from it: the extern pointers declared
 * here, and their definitions, loading and clearing in the source file. A caller makes a context
 * current, passes a lookup function to load(), and may then call through the pointers as ordinary
 * functions, for example BindTexture(...) after "using namespace gl". The pointers are shared by
 * the whole process, so unload() takes them away from each user at once. Calling one before load()
 * or after unload() would jump through null.
 */
#pragma once
// The OpenGL 3.3 core / GLES 3.0 entry points the renderer uses, loaded at run time through
// SDL_GL_GetProcAddress or eglGetProcAddress, so the same code runs on any context we create.
#include <GL/glcorearb.h>

namespace sky::gl {

// Each entry pairs a pointer type from glcorearb.h with the function name without its "gl" prefix,
// and X decides what the pair turns into. With SKY_GL_DECLARE, X(PFNGLGETSTRINGPROC, GetString)
// becomes "extern PFNGLGETSTRINGPROC GetString;". To use another GL function, add it here and
// nowhere else. An entry is mandatory: if its lookup gives null, load() fails and GlContext
// abandons the context. Each line but the last needs its trailing backslash, or the macro ends
// early.
#define SKY_GL_FUNCTIONS(X)                                                                   \
    X(PFNGLGETSTRINGPROC, GetString) X(PFNGLGETERRORPROC, GetError)                            \
    X(PFNGLVIEWPORTPROC, Viewport) X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLCLEARPROC, Clear) \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                                                         \
    X(PFNGLENABLEPROC, Enable) X(PFNGLDISABLEPROC, Disable) X(PFNGLBLENDFUNCPROC, BlendFunc)   \
    X(PFNGLDEPTHMASKPROC, DepthMask) X(PFNGLDEPTHFUNCPROC, DepthFunc)                          \
    X(PFNGLCULLFACEPROC, CullFace) X(PFNGLFRONTFACEPROC, FrontFace) X(PFNGLSCISSORPROC, Scissor) \
    X(PFNGLREADPIXELSPROC, ReadPixels) X(PFNGLPIXELSTOREIPROC, PixelStorei)                    \
    X(PFNGLGENTEXTURESPROC, GenTextures) X(PFNGLDELETETEXTURESPROC, DeleteTextures)            \
    X(PFNGLBINDTEXTUREPROC, BindTexture) X(PFNGLTEXIMAGE2DPROC, TexImage2D) X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                    \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri) X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)        \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                   \
    X(PFNGLGENBUFFERSPROC, GenBuffers) X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                \
    X(PFNGLBINDBUFFERPROC, BindBuffer) X(PFNGLBUFFERDATAPROC, BufferData)                      \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                   \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                       \
    X(PFNGLDRAWELEMENTSPROC, DrawElements) X(PFNGLDRAWARRAYSPROC, DrawArrays)                  \
    X(PFNGLCREATESHADERPROC, CreateShader) X(PFNGLSHADERSOURCEPROC, ShaderSource)              \
    X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLGETSHADERIVPROC, GetShaderiv)              \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) X(PFNGLCREATEPROGRAMPROC, CreateProgram)    \
    X(PFNGLATTACHSHADERPROC, AttachShader) X(PFNGLLINKPROGRAMPROC, LinkProgram)                \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv) X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)    \
    X(PFNGLDELETESHADERPROC, DeleteShader) X(PFNGLDELETEPROGRAMPROC, DeleteProgram)            \
    X(PFNGLUSEPROGRAMPROC, UseProgram) X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)      \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                         \
    X(PFNGLUNIFORM1IPROC, Uniform1i) X(PFNGLUNIFORM1FPROC, Uniform1f)                          \
    X(PFNGLUNIFORM2FPROC, Uniform2f) X(PFNGLUNIFORM3FPROC, Uniform3f)                          \
    X(PFNGLUNIFORM4FPROC, Uniform4f) X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)            \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                             \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers) X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers) \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                               \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                               \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers) X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers) \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                             \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                 \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer) X(PFNGLFINISHPROC, Finish) X(PFNGLFLUSHPROC, Flush) \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate) X(PFNGLCOLORMASKPROC, ColorMask)

// These are declarations only; the single definition of each pointer is in the source file, so
// including this header from many places does not create duplicates. The helper macro is undefined
// right after use to keep it out of including files.
#define SKY_GL_DECLARE(type, name) extern type name;
SKY_GL_FUNCTIONS(SKY_GL_DECLARE)
#undef SKY_GL_DECLARE

using ProcLoader = void* (*)(const char*);
/// Loads every entry point; false (with the missing name logged) when one is absent.
bool load(ProcLoader loader);
/// Forgets the entry points (the context is gone).
void unload();
// False before the first load(), after a load() with a missing entry, and after unload().
// GlRenderer's destructor asks this before it deletes GL objects.
bool loaded();

} // namespace sky::gl
