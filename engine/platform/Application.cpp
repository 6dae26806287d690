/*
 * Keeps the launch arguments and the resolved data folder in one process-wide record, and answers
 * questions about settings and storage from it. Settings are looked up afresh on each call,
 * arguments before environment. The data folder goes through the same lookup on first use and is
 * then cached, so the command line must be stored before the folder is first asked for; later
 * arguments do not move it. No lock guards the record.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace sky {
namespace {

struct AppState {
    std::vector<std::string> args;
    std::string dataPath; // resolved and created, or empty until first use
};
AppState& state() {
    static AppState s;
    return s;
}

std::string bareFlag(const std::string& flag) { return flag.rfind("--", 0) == 0 ? flag.substr(2) : flag; }

std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string homeFolder() {
    std::string home = envValue("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// Makes the path independent of later changes of working directory. With /home/u as the working
// directory, "./data/../save/" becomes "/home/u/save". The work is on the text alone, so symbolic
// links are not resolved, and a lone "/" keeps its slash.
std::string normalised(const std::string& dir) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(dir, ec);
    std::string out = (ec ? std::filesystem::path(dir) : p.lexically_normal()).string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string resolveDataPath() {
    // An empty --data-dir= falls through to the XDG and home rules without consulting
    // SKYRUN_DATA_DIR, because the flag counts as found.
    if (auto dir = Application::setting("data-dir", "SKYRUN_DATA_DIR"); dir && !dir->empty()) return *dir;
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    std::string xdg = envValue("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/skyrun";
    std::string home = homeFolder();
    if (!home.empty()) return home + "/.local/share/skyrun";
    LOG_WARN("application: no home folder; keeping data in ./skyrun-data");
    return "skyrun-data";
}

} // namespace

std::string Application::platform() {
#ifdef __ANDROID__
    return "Android";
#else
    return "Linux";
#endif
}

std::string Application::persistentDataPath() {
    auto& s = state();
    if (s.dataPath.empty()) setPersistentDataPath(resolveDataPath());
    return s.dataPath;
}

void Application::setPersistentDataPath(const std::string& dir) {
    auto& s = state();
    if (dir.empty()) {
        s.dataPath.clear();
        return;
    }
    // The path is stored even if creating the folder fails, so the next persistentDataPath returns
    // it without trying again.
    s.dataPath = normalised(dir);
    if (!Files::createFolder(s.dataPath, 0700))
        LOG_WARN("application: data folder " << s.dataPath << " is not usable; saving will fail");
}

void Application::setCommandLine(const std::vector<std::string>& args) { state().args = args; }

std::optional<std::string> Application::setting(const std::string& flag, const std::string& env) {
    const auto& args = state().args;
    const std::string name = "--" + bareFlag(flag);
    std::optional<std::string> found;
    // The last occurrence wins, so a wrapper script's defaults can be overridden.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // For "--data-dir=/tmp/x" the name is 10 characters, the '=' sits at index 10 and the
        // value starts at 11. Requiring the '=' there keeps "--data-dir2=x" from matching.
        if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
            found = a.substr(name.size() + 1);
        } else if (a == name) {
            // An argument starting with "--" is taken as the next flag, not as a value; such a
            // value has to be given in the --name=value form.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                found = args[++i];
            } else {
                LOG_WARN("application: " << name << " needs a value");
            }
        }
    }
    if (found) return found;
    if (!env.empty()) {
        std::string v = envValue(env.c_str());
        if (!v.empty()) return v;
    }
    return std::nullopt;
}

// Only presence counts: "--headless=0" is reported as true just like "--headless".
bool Application::hasFlag(const std::string& flag) {
    const std::string name = "--" + bareFlag(flag);
    for (const auto& a : state().args)
        if (a == name || a.rfind(name + "=", 0) == 0) return true;
    return false;
}

} // namespace sky
