// The content file layer: the loose folder and the zip archive answer the same questions the same
// way, and neither lets a path climb out of the content.
#include "engine/core/content_files.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

namespace kr {
namespace {

namespace fs = std::filesystem;

// The same small tree, written once as a folder and once as an archive.
const std::map<std::string, std::string> kTree = {
    {"scenes/scenes.json", "{\"scenes\": []}"},
    {"sounds/button.wav", std::string("RIFF\0\0\0\0WAVE", 12)},
    {"templates/ui/page.json", "{}"},
    {"templates/ui/deep/button.json", "{\"object\": {}}"},
    {"empty.txt", ""},
};

// Makes the tree in both forms and removes them on destruction. The process id in the name keeps
// test processes that run at once apart. `folder` and `archive` are built from `dir`, so `dir`
// must stay declared before them.
struct ContentTree {
  fs::path dir = fs::path(::testing::TempDir()) / ("content_files_" + std::to_string(::getpid()));
  fs::path folder = dir / "content";
  fs::path archive = dir / "content.zip";

  ContentTree() {
    fs::remove_all(dir);
    for (auto& [path, bytes] : kTree) {
      fs::create_directories((folder / path).parent_path());
      std::ofstream(folder / path, std::ios::binary) << bytes;
    }
    int code = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    zip_dir_add(z, "templates/", 0);  // a folder entry, as archivers write them
    for (auto& [path, bytes] : kTree)
      zip_file_add(z, path.c_str(), zip_source_buffer(z, bytes.data(), bytes.size(), 0), 0);
    // libzip reads the buffers only now, when the archive is written. They point into kTree
    // without a copy, which works because kTree outlives this call.
    zip_close(z);
  }
  ~ContentTree() { fs::remove_all(dir); }
};

// Runs each test once per backend. The parameter picks what to open and is also the name that
// Kind() must return.
class BothBackends : public ::testing::TestWithParam<const char*> {
 protected:
  ContentTree tree;
  std::unique_ptr<ContentFiles> content;
  // Opening is done here and not in a constructor because ASSERT_TRUE needs a function returning
  // void. When it fails, the test body is not run.
  void SetUp() override {
    std::string error;
    content = ContentFiles::Open(std::string(GetParam()) == "folder" ? tree.folder : tree.archive, error);
    ASSERT_TRUE(content) << error;
    EXPECT_STREQ(content->Kind(), GetParam());
  }
};

// The tree has a file with zero bytes inside and one with no content, so neither a read that stops
// at a zero nor one that treats empty as missing would pass.
TEST_P(BothBackends, ReadsEveryFileByteForByte) {
  for (auto& [path, bytes] : kTree) {
    std::string got, error;
    ASSERT_TRUE(content->Read(path, got, error)) << path << ": " << error;
    EXPECT_EQ(got, bytes) << path;
  }
  std::string got, error;
  EXPECT_TRUE(content->Read("./templates//ui/page.json", got, error)) << "spelled loosely: " << error;
}

// The archive has a folder entry for "templates/" alone, so "templates/ui/deep" must be found from
// the files below it. "templates/u" is the start of a name but no folder. The last path would lead
// back into the folder, yet it is refused for climbing.
TEST_P(BothBackends, AnswersExistsForFilesAndFolders) {
  struct Case {
    const char* path;
    bool exists;
  } cases[] = {
      {"sounds/button.wav", true}, {"templates", true},        {"templates/ui/deep", true}, {"templates/u", false},
      {"sounds/missing.wav", false}, {"scenes/scenes.json/x", false}, {"../content/empty.txt", false},
  };
  for (auto& c : cases) EXPECT_EQ(content->Exists(c.path), c.exists) << c.path;
}

TEST_P(BothBackends, ListsAFolderToAllDepthsSorted) {
  // The order is that of the whole paths, so "deep/button.json" comes before "page.json". Paths
  // are given from the content root, not from the folder asked for.
  EXPECT_EQ(content->List("templates"),
            (std::vector<std::string>{"templates/ui/deep/button.json", "templates/ui/page.json"}));
  EXPECT_TRUE(content->List("nowhere").empty());
  EXPECT_TRUE(content->List("../").empty());
}

TEST_P(BothBackends, RefusesPathsOutOfTheContentAndNamesMissingFiles) {
  std::string got, error;
  // Next to the content folder this archive really exists, so the refusal is about the path and
  // not about a missing file.
  EXPECT_FALSE(content->Read("../content.zip", got, error));
  EXPECT_NE(error.find("not a content path"), std::string::npos) << error;
  EXPECT_FALSE(content->Read("sounds/missing.wav", got, error));
  EXPECT_NE(error.find("sounds/missing.wav: no such content file"), std::string::npos) << error;
}

TEST_P(BothBackends, TakesAbsolutePathsInsideTheRootAsContentAndOthersFromTheDisk) {
  std::string got, error;
  ASSERT_TRUE(content->Holds(content->Root() + "/scenes/scenes.json"));
  ASSERT_TRUE(content->Read(content->Root() + "/scenes/scenes.json", got, error)) << error;
  EXPECT_EQ(got, kTree.at("scenes/scenes.json"));
  // Beside the content, not in it: both backends must read such an absolute path from the disk.
  const fs::path outside = tree.dir / "fixture.json";
  std::ofstream(outside) << "fixture";
  EXPECT_FALSE(content->Holds(outside.string()));
  ASSERT_TRUE(content->Read(outside.string(), got, error)) << error;
  EXPECT_EQ(got, "fixture");
  EXPECT_TRUE(content->Exists(outside.string()));
}

INSTANTIATE_TEST_SUITE_P(ContentFiles, BothBackends, ::testing::Values("folder", "archive"));

// A root ending in .zip is reported as an unreadable archive even when it does not exist, while
// other roots that are not folders, including a plain file, are reported as no content.
TEST(ContentFilesOpen, NamesTheRootWhenItIsNoContent) {
  ContentTree tree;
  const fs::path damaged = tree.dir / "damaged.zip";
  std::ofstream(damaged) << "PK this is no archive";
  struct Case {
    fs::path root;
    const char* says;
  } cases[] = {
      {tree.dir / "missing", "no content folder or .zip archive"},
      {tree.dir / "missing.zip", "not a readable content archive"},
      {damaged, "not a readable content archive"},
      {tree.folder / "empty.txt", "no content folder or .zip archive"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ContentFiles::Open(c.root, error)) << c.root;
    EXPECT_NE(error.find(c.root.string() + ": " + c.says), std::string::npos) << error;
  }
}

// Any ".." is refused, even in "a/../b", which would stay inside. The empty path is accepted and
// stays empty. The output is compared only on success.
TEST(NormalizeContentPath, CleansAndRejectsClimbing) {
  struct Case {
    const char* in;
    bool ok;
    const char* out;
  } cases[] = {{"a/./b//c/", true, "a/b/c"}, {"./x", true, "x"}, {"", true, ""}, {"a/../b", false, ""}, {"..", false, ""}};
  for (auto& c : cases) {
    std::string out;
    EXPECT_EQ(NormalizeContentPath(c.in, out), c.ok) << c.in;
    if (c.ok) {
      EXPECT_EQ(out, c.out) << c.in;
    }
  }
}

}  // namespace
}  // namespace kr
