// The one way the game reads its shipped content: scenes, templates, courses, animators, sounds,
// sprites, textures, fonts, models, videos and the bundled configuration server files. The content
// is either a loose folder (a desktop checkout) or one zip archive (what a phone build packages).
//
// Paths are content paths ("scenes/start.json"), always with forward slashes. An absolute path
// ("/tmp/fixture.json") is a file outside the content, read from the disk by either backend, so a
// test's fixtures take the same road.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kr {

class ContentFiles {
 public:
  virtual ~ContentFiles() = default;

  // Opens the content at `root`: a folder, or a file ending in ".zip". Null and `error` naming the
  // root when it is neither or the archive cannot be read.
  static std::unique_ptr<ContentFiles> Open(const std::string& root, std::string& error);
  // A loose folder, whether it exists or not (reads of a missing folder fail file by file).
  static std::unique_ptr<ContentFiles> Folder(const std::string& root);

  // The whole file. False with `error` ("<path>: no such content file" or the reader's reason).
  bool Read(const std::string& path, std::string& bytes, std::string& error) const;
  // A file, or a folder that holds at least one file.
  bool Exists(const std::string& path) const;
  // Every file below `folder` (all depths), as sorted content paths; empty when there is none.
  std::vector<std::string> List(const std::string& folder) const;

  // True when `absolutePath` names something inside the content root ("<root>/videos/a.mp4"),
  // which Read and Exists then take as a content path.
  bool Holds(const std::string& absolutePath) const;

  // What the content was opened from (the folder or the archive file).
  const std::string& Root() const { return root_; }
  // "folder" or "archive" (logs, scripts).
  virtual const char* Kind() const = 0;

 protected:
  explicit ContentFiles(std::string root) : root_(std::move(root)) {}
  virtual bool ReadContent(const std::string& path, std::string& bytes, std::string& error) const = 0;
  virtual bool ContentExists(const std::string& path) const = 0;
  virtual std::vector<std::string> ListContent(const std::string& folder) const = 0;

 private:
  std::string root_;
};

// "a/./b//c/" -> "a/b/c"; false when the path climbs out of the content ("..").
bool NormalizeContentPath(const std::string& path, std::string& out);

// Reads a whole file from the disk (not content). False with `error` naming the file.
bool ReadDiskFile(const std::string& file, std::string& bytes, std::string& error);

}  // namespace kr
