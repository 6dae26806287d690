#pragma once
namespace sky::content {
/// "Empty" and "Spinners": small scenes for engine tests and the headless smoke run.
void registerTestScenes();
}
