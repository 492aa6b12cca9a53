#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/plugin.h"

namespace kr {
namespace {

TEST(Plugin, FindsTheBuildsPluginsAndSaysWhyOneDoesNotLoad) {
  std::string error;
  // The build puts its plugins in the executable's folder, which a test binary is not in.
  EXPECT_NE(FindPluginSymbol("ffmpeg", "KrMakeVideoDecoderBackend", error), nullptr) << error;
  // A second look finds the loaded plugin.
  EXPECT_NE(FindPluginSymbol("ffmpeg", "KrMakeVideoDecoderBackend", error), nullptr) << error;

  EXPECT_EQ(FindPluginSymbol("ffmpeg", "NoSuchEntry", error), nullptr);
  EXPECT_NE(error.find("libkickramp-ffmpeg.so has no entry point NoSuchEntry"), std::string::npos) << error;

  EXPECT_EQ(FindPluginSymbol("nosuch", "Anything", error), nullptr);
  EXPECT_NE(error.find("libkickramp-nosuch.so is not installed (looked in "), std::string::npos) << error;

  // A file that is there but does not load (a damaged copy, a library it needs that is missing)
  // reports the loader's reason with the path.
  std::error_code ec;
  const auto broken = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libkickramp-broken.so";
  std::ofstream(broken) << "not a library";
  EXPECT_EQ(FindPluginSymbol("broken", "Anything", error), nullptr);
  std::filesystem::remove(broken, ec);
  EXPECT_NE(error.find("cannot load " + broken.string() + ": "), std::string::npos) << error;
}

}  // namespace
}  // namespace kr
