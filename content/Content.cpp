#include "content/Content.h"

#include "content/test/TestScenes.h"

namespace sky::content {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    registerTestScenes();
}

} // namespace sky::content
