/*
 * Checks StoreVideoFileName and IsPlainFileName against a real temporary folder and preference
 * store. A new name is compared with the one held for that entry: a different old name has its
 * file deleted, an unchanged one keeps its file, and where none was held, a file already bearing
 * the new name is deleted. A name that is not a plain file name is refused before anything
 * changes.
 */
#include "game/config/video_file_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {
namespace {

namespace fs = std::filesystem;

class VideoFileCache : public ::testing::Test {
 protected:
  VideoFileCache() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/kr_video_cache_XXXXXX";
    root_ = mkdtemp(tmpl);
    // A folder below the root, so that tests can put files beside it, within reach of "../", and
    // have them removed with the rest.
    data_ = root_ + "/data";
    fs::create_directories(data_);
    prefs_ = std::make_unique<kr::Prefs>(data_ + "/prefs.sqlite", log_);
  }
  ~VideoFileCache() override {
    // The store goes first, since its database file lies in the folder removed next.
    prefs_.reset();
    fs::remove_all(root_);
  }
  void Touch(const std::string& path) { std::ofstream(path) << "video"; }
  bool Exists(const std::string& name) const { return fs::exists(data_ + "/" + name); }
  bool Store(int n, const std::string& value, std::string* warningOut = nullptr) {
    std::string warning;
    const bool ok = StoreVideoFileName(*prefs_, data_, keys::MiniGameVideoFileName, n, value, warning);
    if (warningOut) *warningOut = warning;
    return ok;
  }

  kr::Logger log_;
  std::string root_, data_;
  std::unique_ptr<kr::Prefs> prefs_;
};

TEST_F(VideoFileCache, ARenamedEntryDeletesItsOldFileAndRemembersTheNewName) {
  keys::MiniGameVideoFileName.Set(*prefs_, 1, "a.MP4");
  Touch(data_ + "/a.MP4");
  Touch(data_ + "/b.MP4");  // a fetched copy of b stays: its name was known before
  // The argument is the bare name; ".MP4" is added before storing, so "b" is kept as "b.MP4".
  ASSERT_TRUE(Store(1, "b"));
  EXPECT_FALSE(Exists("a.MP4"));
  EXPECT_TRUE(Exists("b.MP4"));
  EXPECT_EQ(prefs_->GetString("MiniGameVideoFileName_1"), "b.MP4");

  // The same name again keeps the file: it is not fetched anew.
  ASSERT_TRUE(Store(1, "b"));
  EXPECT_TRUE(Exists("b.MP4"));
}

TEST_F(VideoFileCache, AFirstNameDeletesAStrayFileOfThatName) {
  Touch(data_ + "/c.MP4");
  ASSERT_TRUE(Store(2, "c"));
  EXPECT_FALSE(Exists("c.MP4"));
  EXPECT_EQ(keys::MiniGameVideoFileName.Get(*prefs_, 2), "c.MP4");
  // Other entries and other prefixes are separate keys.
  EXPECT_FALSE(prefs_->HasKey("MiniGameVideoFileName_1"));
  EXPECT_FALSE(prefs_->HasKey("GameVideoFileName_2"));
}

TEST_F(VideoFileCache, NamesThatLeaveTheDataFolderAreRefused) {
  fs::create_directories(root_ + "/outside");
  Touch(root_ + "/outside/x.MP4");
  keys::MiniGameVideoFileName.Set(*prefs_, 1, "old.MP4");
  Touch(data_ + "/old.MP4");
  // The last name is built with its length, as a plain literal would end at the null character and
  // give just "a".
  for (const std::string& bad : std::vector<std::string>{"../outside/x", "sub/x", "/tmp/x", "..\\outside\\x", "..", ".", "", std::string("a\0b", 3)}) {
    std::string warning;
    EXPECT_FALSE(Store(1, bad, &warning)) << bad;
    EXPECT_NE(warning.find("not a plain file name"), std::string::npos) << bad;
  }
  // Nothing was stored or deleted, inside the folder or out.
  EXPECT_EQ(keys::MiniGameVideoFileName.Get(*prefs_, 1), "old.MP4");
  EXPECT_TRUE(Exists("old.MP4"));
  EXPECT_TRUE(fs::exists(root_ + "/outside/x.MP4"));

  // A tampered stored name is never used to delete a file outside the folder.
  keys::MiniGameVideoFileName.Set(*prefs_, 3, "../outside/x.MP4");
  // The bad old name only loses its deletion; the new name is still accepted and replaces it.
  ASSERT_TRUE(Store(3, "fresh"));
  EXPECT_TRUE(fs::exists(root_ + "/outside/x.MP4"));
  EXPECT_EQ(keys::MiniGameVideoFileName.Get(*prefs_, 3), "fresh.MP4");

  // Dots are refused as the whole names "." and "..", not inside a name, in front of it or as
  // "...".
  for (const char* good : {"MiniGame1", "a..b", "...", "video name with spaces", ".hidden"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
}

}  // namespace
}  // namespace kickramp
