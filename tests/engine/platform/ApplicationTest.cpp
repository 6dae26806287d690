/*
 * Checks how start-up settings, flags and the folder for saved data are looked up, and in which
 * order the sources win. The command line and data path are set through static calls and outlive a
 * test, so the fixture empties both afterwards, while variables changed through its EnvGuard go
 * back when the fixture is destroyed. The table test runs its rows in order against this shared
 * state, so each row sets the variables, arguments and path anew before it asks for the folder.
 */
#include "engine/platform/Application.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <sys/stat.h>

namespace {

using sky::Application;

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    // Only the first call for a name records the old value. The data path test sets HOME once per
    // row, and saving again would keep an earlier row's folder instead of the real one.
    void set(const std::string& name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            // An absent variable is kept as nullopt, apart from an empty one, so the destructor
            // unsets it instead of leaving it set to "".
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        apply(name, value);
    }
    ~EnvGuard() {
        for (auto& [name, value] : saved_) apply(name, value);
    }

private:
    static void apply(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void TearDown() override {
        Application::setCommandLine({});
        Application::setPersistentDataPath("");
    }
    EnvGuard env_;
};

TEST_F(ApplicationTest, PlatformIsLinuxOnDesktop) {
    EXPECT_EQ(Application::platform(), "Linux");
    EXPECT_FALSE(Application::isMobilePlatform());
}

TEST_F(ApplicationTest, SettingsComeFromFlagsThenEnvironment) {
    env_.set("SKYRUN_TEST_URL", "http://env/");
    env_.set("SKYRUN_TEST_EMPTY", "");
    // "--headless" is followed by another flag and "--dangling" by nothing, so neither has a
    // value. "url" comes twice, once in each form, to show that the later one counts.
    Application::setCommandLine({"skyrun", "--scene", "Garage", "--key=a=b", "--headless", "--url", "http://one/",
                                 "--url=http://two/", "--dangling"});
    EXPECT_EQ(Application::setting("scene", ""), "Garage");
    EXPECT_EQ(Application::setting("--scene", ""), "Garage") << "the flag may carry its dashes";
    EXPECT_EQ(Application::setting("key", ""), "a=b") << "only the first '=' splits";
    EXPECT_EQ(Application::setting("url", "SKYRUN_TEST_URL"), "http://two/") << "the last flag wins over env";
    EXPECT_EQ(Application::setting("other", "SKYRUN_TEST_URL"), "http://env/");
    EXPECT_EQ(Application::setting("other", "SKYRUN_TEST_EMPTY"), std::nullopt) << "empty env counts as unset";
    EXPECT_EQ(Application::setting("headless", ""), std::nullopt) << "a flag followed by a flag has no value";
    EXPECT_EQ(Application::setting("dangling", ""), std::nullopt);
    EXPECT_EQ(Application::setting("scen", ""), std::nullopt) << "no prefix matches";

    EXPECT_TRUE(Application::hasFlag("headless"));
    EXPECT_TRUE(Application::hasFlag("key"));
    EXPECT_FALSE(Application::hasFlag("head"));
    // "Garage" is the value of --scene, not a flag of its own.
    EXPECT_FALSE(Application::hasFlag("Garage"));
}

TEST_F(ApplicationTest, DataPathFollowsFlagThenEnvThenXdgThenHome) {
    sky::test::TempDir tmp;
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // A nullopt here unsets the variable for that row.
        std::optional<std::string> dataDirEnv, xdg, home;
        std::string expected; // under tmp
    };
    // Each row drops or spoils the source that won before it. The "home" row ends HOME with a
    // slash, which must not show up doubled in the result.
    const Case cases[] = {
        {"flag beats all", {"skyrun", "--data-dir", tmp / "flag/deep"}, tmp / "env", tmp / "xdg", tmp.path(), "flag/deep"},
        {"env beats xdg", {}, tmp / "env", tmp / "xdg", tmp.path(), "env"},
        {"xdg", {}, std::nullopt, tmp / "xdg", tmp.path(), "xdg/skyrun"},
        {"relative xdg is ignored", {}, std::nullopt, std::string("rel"), tmp.path(), ".local/share/skyrun"},
        {"home", {}, std::nullopt, std::nullopt, tmp.path() + "/", ".local/share/skyrun"},
        {"an empty flag value is no value", {"skyrun", "--data-dir="}, std::nullopt, tmp / "xdg", tmp.path(), "xdg/skyrun"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env_.set("SKYRUN_DATA_DIR", c.dataDirEnv);
        env_.set("XDG_DATA_HOME", c.xdg);
        env_.set("HOME", c.home);
        Application::setCommandLine(c.args);
        // Drops a path set or settled earlier, so the next call has to choose from this row's
        // sources.
        Application::setPersistentDataPath("");
        std::string path = Application::persistentDataPath();
        EXPECT_EQ(path, tmp / c.expected);
        struct stat st {};
        // Asking for the path must also create the folder, with its parents: "flag/deep" starts
        // with no "flag" folder.
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST_F(ApplicationTest, SetDataPathIsAbsoluteWithoutTrailingSlash) {
    sky::test::TempDir tmp;
    // "." vanishes, "x/.." cancels out and the last slash goes, which leaves "saves/y".
    Application::setPersistentDataPath(tmp.path() + "/saves/./x/../y/");
    EXPECT_EQ(Application::persistentDataPath(), tmp / "saves/y");
}

} // namespace
