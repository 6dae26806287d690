// The fixture's scripted input, kept in its own file (see ControlsTestSupport.h).
#include "ControlsTestSupport.h"

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

namespace controls::test {

namespace {
// Precondition for every Scripted call: the system's backend must be a sky::ScriptedInput, because
// the pointer is dereferenced directly.
sky::ScriptedInput& backend(sky::InputSystem* s) { return *s->backendAs<sky::ScriptedInput>(); }
} // namespace

// The caller owns the result and gives it back through destroyInput.
sky::InputSystem* makeScriptedInput() { return new sky::InputSystem(); }
void destroyInput(sky::InputSystem* s) { delete s; }
// The implicit conversion to the base class needs the full InputSystem definition, which is
// included here; ownership stays where it was.
sky::FrameSystem* asFrameSystem(sky::InputSystem* s) { return s; }

// Goes straight to the scripted backend of system, as do the setters below.
void Scripted::touch(int id, float x, float y, sky::TouchPhase phase) { backend(system).touch(id, x, y, phase); }
void Scripted::setAxis(const char* name, float value) { backend(system).setAxis(name, value); }
void Scripted::setButton(const char* name, bool down) { backend(system).setButton(name, down); }
void Scripted::setKey(sky::Key key, bool down) { backend(system).setKey(key, down); }
void Scripted::setAccel(float x, float y, float z) { backend(system).setAccel(x, y, z); }
void Scripted::setMousePosition(float x, float y) { backend(system).setMousePosition(x, y); }
void Scripted::setMouseButton(int button, bool down) { backend(system).setMouseButton(button, down); }

} // namespace controls::test
