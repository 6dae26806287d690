/*
 * Checks whole-file reads and writes, removal, and the mapping of names into the data folder, all
 * on a real temporary folder. The fixture makes that folder the application's data path, so paths
 * from inDataFolder() and paths built from tmp_ point to the same place. Log lines are captured
 * and cleared per test, which lets the tests check both that failures are logged and that plain
 * absence is not.
 */
#include "engine/platform/Files.h"

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using sky::Files;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Application::setPersistentDataPath(tmp_.path());
        sky::Log::setEcho(false);
        sky::Log::clearCaptured();
    }
    void TearDown() override {
        sky::Log::setEcho(true);
        sky::Application::setPersistentDataPath("");
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(tmp_.path())) names.push_back(e.path().filename());
        return names;
    }
    // Gives 0 when the path cannot be read by stat.
    static ino_t inode(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    sky::test::TempDir tmp_;
};

TEST_F(FilesTest, WriteReadExistsRemove) {
    const std::string path = Files::inDataFolder("car3.jpg");
    EXPECT_FALSE(Files::exists(path));
    // An absent file reads as nullopt, while the empty file written further down reads as an empty
    // vector.
    EXPECT_EQ(Files::readAllBytes(path), std::nullopt);
    EXPECT_FALSE(Files::remove(path));

    // The zero byte in the middle would cut the data short if it were handled as a C string.
    std::vector<uint8_t> bytes = {0xff, 0xd8, 0x00, 0x01, 0xff, 0xd9};
    ASSERT_TRUE(Files::writeAllBytes(path, bytes));
    EXPECT_TRUE(Files::exists(path));
    EXPECT_EQ(Files::readAllBytes(path), bytes);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_TRUE(Files::writeAllBytes(path, {}));
    EXPECT_EQ(Files::readAllBytes(path), std::vector<uint8_t>{});

    EXPECT_TRUE(Files::remove(path));
    EXPECT_FALSE(Files::exists(path));
    EXPECT_FALSE(Files::exists(tmp_.path())) << "a folder is not a file";
    EXPECT_TRUE(sky::Log::captured().empty()) << "an absent file is not worth a log line";
}

TEST_F(FilesTest, WriteReplacesTheFileByRenameAndLeavesNoTemporary) {
    const std::string path = tmp_ / "car0.jpg";
    ASSERT_TRUE(Files::writeAllBytes(path, std::vector<uint8_t>(100000, 7)));
    // The old file keeps its inode until the rename, so the new file cannot have been given the
    // same number.
    ino_t before = inode(path);
    ASSERT_TRUE(Files::writeAllBytes(path, {1, 2, 3}));
    EXPECT_NE(inode(path), before) << "a new file took the name; the old one was never rewritten in place";
    EXPECT_EQ(Files::readAllBytes(path), (std::vector<uint8_t>{1, 2, 3}));
    // The listing includes hidden files, so a leftover temporary would show up as a second entry
    // whatever its name.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"car0.jpg"});
}

TEST_F(FilesTest, FailedWriteKeepsNothingAndLogs) {
    std::filesystem::create_directory(tmp_ / "taken");
    // Writing next to the folder is possible and only the rename onto it fails, so a temporary may
    // already exist and has to be cleaned up. In the next call the parent folder is missing.
    EXPECT_FALSE(Files::writeAllBytes(tmp_ / "taken", {1})) << "cannot rename over a folder";
    EXPECT_FALSE(Files::writeAllBytes(tmp_ / "missing/car0.jpg", {1}));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"taken"});
    EXPECT_TRUE(sky::Log::contains("cannot write"));
}

TEST_F(FilesTest, DataFolderNamesCannotEscape) {
    EXPECT_EQ(Files::inDataFolder("car1.jpg"), tmp_ / "car1.jpg");
    EXPECT_EQ(Files::inDataFolder("paint/car1.jpg"), tmp_ / "paint/car1.jpg");
    EXPECT_EQ(Files::inDataFolder("..car.jpg"), tmp_ / "..car.jpg") << "dots inside a name are fine";
    // "paint/.." stays inside the data folder but names the folder itself, and it is refused as
    // well. Absolute paths are refused even when they are short.
    for (const char* bad : {"", "..", "../car1.jpg", "paint/../../car1.jpg", "paint/..", "/etc/passwd", "/car1.jpg"}) {
        // Cleared for each name, or the "refused" line of the name before would satisfy the check.
        sky::Log::clearCaptured();
        EXPECT_EQ(Files::inDataFolder(bad), "") << '"' << bad << '"';
        EXPECT_TRUE(sky::Log::contains("refused")) << '"' << bad << '"';
    }
    // The length of 3 keeps the NUL in the string; system calls would stop there and use a file
    // named "a".
    EXPECT_EQ(Files::inDataFolder(std::string("a\0b", 3)), "");
}

} // namespace
