/*
 * Serves reads, existence checks and listings from one of two stores, a directory on disk or an
 * open zip archive. The public calls reduce a relative path to one clean form before they hand it
 * to the store's overrides, so those never see "..", "." or doubled slashes. Read and Exists first
 * sort out absolute paths: one under the root is cut down to a content path, any other goes to the
 * disk. That split compares text, so the factory functions make the root absolute before they
 * build a store.
 */
#include "engine/core/content_files.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace kr {

namespace fs = std::filesystem;

// Cuts the path at each slash and joins the parts worth keeping. A leading slash disappears, as it
// only yields an empty part. Both "" and "." give true with an empty result, so a caller that
// needs a file must test for that. On false `out` still holds what was joined so far.
bool NormalizeContentPath(const std::string& path, std::string& out) {
  out.clear();
  std::size_t i = 0;
  // The bound is inclusive so that an empty last part gets its turn too. For "a/b" (size 3) `i`
  // takes the values 0, 2 and 4, and 4 ends the loop.
  while (i <= path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (part == "..") return false;
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    i = j + 1;
  }
  return true;
}

bool ReadDiskFile(const std::string& file, std::string& bytes, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot open the file";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  // Calling str() on an rvalue stream lets it hand over its buffer instead of copying the file
  // once more.
  bytes = std::move(ss).str();
  return true;
}

namespace {

bool IsAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

class FolderContent final : public ContentFiles {
 public:
  explicit FolderContent(std::string root) : ContentFiles(std::move(root)) {}
  const char* Kind() const override { return "folder"; }

 protected:
  bool ReadContent(const std::string& path, std::string& bytes, std::string& error) const override {
    std::error_code ec;
    const fs::path file = fs::path(Root()) / path;
    // A missing file, a folder and a failed status query all come out as false here, without an
    // exception.
    if (!fs::is_regular_file(file, ec)) {
      error = path + ": no such content file in " + Root();
      return false;
    }
    return ReadDiskFile(file.string(), bytes, error);
  }
  bool ContentExists(const std::string& path) const override {
    std::error_code ec;
    return fs::exists(fs::path(Root()) / path, ec);
  }
  std::vector<std::string> ListContent(const std::string& folder) const override {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path base = fs::path(Root()) / folder;
    if (!fs::is_directory(base, ec)) return out;
    // Stepping with increment(ec) instead of ++ keeps an unreadable folder from throwing; the walk
    // then ends with the names found so far.
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file(ec)) out.push_back(fs::relative(it->path(), Root(), ec).generic_string());
    // The disk gives names in no fixed order; sorting makes the result agree with the archive's,
    // which follows its map.
    std::sort(out.begin(), out.end());
    return out;
  }
};

// Reads entries by name from one open archive; the index of names is built once at opening, so
// lookups and listings never walk the central directory again.
class ZipContent final : public ContentFiles {
 public:
  // Takes over `z`, which the destructor discards. Entry names are cleaned by the same rule as
  // requested paths, or a stored "./a//b.json" could not be found as "a/b.json". Folder entries
  // and names with ".." are left out, and of two entries with one clean name the later index wins.
  ZipContent(std::string root, zip_t* z) : ContentFiles(std::move(root)), zip_(z) {
    const zip_int64_t n = zip_get_num_entries(zip_, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
      const char* name = zip_get_name(zip_, zip_uint64_t(i), 0);
      if (!name) continue;
      std::string clean;
      const std::string raw = name;
      if (raw.empty() || raw.back() == '/' || !NormalizeContentPath(raw, clean) || clean.empty()) continue;
      files_[clean] = zip_uint64_t(i);
    }
  }
  ~ZipContent() override { zip_discard(zip_); }
  const char* Kind() const override { return "archive"; }

 protected:
  bool ReadContent(const std::string& path, std::string& bytes, std::string& error) const override {
    auto it = files_.find(path);
    if (it == files_.end()) {
      error = path + ": no such content file in " + Root();
      return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    zip_file_t* f = nullptr;
    // The entry is opened only after its size is known, so this failure path has no open handle to
    // close.
    if (zip_stat_index(zip_, it->second, 0, &st) != 0 || !(f = zip_fopen_index(zip_, it->second, 0))) {
      error = path + ": cannot be read from " + Root() + ": " + zip_strerror(zip_);
      return false;
    }
    bytes.assign(std::size_t(st.size), '\0');
    // An empty entry counts as complete without a read. Otherwise the count must equal the stated
    // size, which also catches the -1 of a failed read.
    const zip_int64_t got = bytes.empty() ? 0 : zip_fread(f, bytes.data(), bytes.size());
    const bool ok = got == zip_int64_t(bytes.size());
    // The reason belongs to the open entry, so it is copied before zip_fclose.
    if (!ok) error = path + ": damaged entry in " + Root() + ": " + zip_file_strerror(f);
    zip_fclose(f);
    return ok;
  }
  bool ContentExists(const std::string& path) const override {
    if (path.empty()) return true;
    if (files_.count(path)) return true;
    // The index holds files only, so a folder exists when some name starts with it and a slash.
    // The slash keeps "scene" from matching "scenes/start.json".
    auto it = files_.lower_bound(path + "/");
    return it != files_.end() && it->first.compare(0, path.size() + 1, path + "/") == 0;
  }
  std::vector<std::string> ListContent(const std::string& folder) const override {
    std::vector<std::string> out;
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    // Names with a common prefix are neighbours in the sorted map, so the walk can stop at the
    // first mismatch. An empty prefix takes in everything.
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
      out.push_back(it->first);
    return out;
  }

 private:
  zip_t* zip_;
  std::map<std::string, zip_uint64_t> files_;
};

}  // namespace

namespace {

// Absolute and without a trailing slash, so Holds can compare the paths built from it.
std::string AbsoluteRoot(const std::string& root) {
  std::error_code ec;
  fs::path p = fs::absolute(root, ec);
  if (ec) p = root;
  std::string s = p.lexically_normal().generic_string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::unique_ptr<ContentFiles> ContentFiles::Open(const std::string& given, std::string& error) {
  const std::string root = AbsoluteRoot(given);
  std::error_code ec;
  if (fs::is_directory(root, ec)) return std::make_unique<FolderContent>(root);
  // The length test keeps the subtraction from wrapping on a short root. The directory test came
  // first, so a folder named "x.zip" opens as a folder, and ".ZIP" in capitals is refused.
  if (root.size() > 4 && root.compare(root.size() - 4, 4, ".zip") == 0) {
    int code = 0;
    zip_t* z = zip_open(root.c_str(), ZIP_RDONLY, &code);
    if (!z) {
      zip_error_t ze;
      zip_error_init_with_code(&ze, code);
      error = root + ": not a readable content archive: " + zip_error_strerror(&ze);
      zip_error_fini(&ze);
      return nullptr;
    }
    return std::make_unique<ZipContent>(root, z);
  }
  error = root + ": no content folder or .zip archive there";
  return nullptr;
}

std::unique_ptr<ContentFiles> ContentFiles::Folder(const std::string& root) {
  return std::make_unique<FolderContent>(AbsoluteRoot(root));
}

// The added slash keeps "/g/content2/a" out of the root "/g/content". The root itself is not held
// either.
bool ContentFiles::Holds(const std::string& path) const {
  const std::string inside = root_ + "/";
  return path.compare(0, inside.size(), inside) == 0;
}

bool ContentFiles::Read(const std::string& path, std::string& bytes, std::string& error) const {
  if (IsAbsolute(path)) {
    // The archive itself is a disk file; a path inside it is content.
    if (!Holds(path)) return ReadDiskFile(path, bytes, error);
    return Read(path.substr(root_.size() + 1), bytes, error);
  }
  std::string clean;
  // An empty result means the root, which is no file to read; Exists and List accept it.
  if (!NormalizeContentPath(path, clean) || clean.empty()) {
    error = path + ": not a content path";
    return false;
  }
  return ReadContent(clean, bytes, error);
}

bool ContentFiles::Exists(const std::string& path) const {
  if (IsAbsolute(path)) {
    if (Holds(path)) return Exists(path.substr(root_.size() + 1));
    std::error_code ec;
    return fs::exists(path, ec);
  }
  std::string clean;
  return NormalizeContentPath(path, clean) && ContentExists(clean);
}

std::vector<std::string> ContentFiles::List(const std::string& folder) const {
  std::string clean;
  if (!NormalizeContentPath(folder, clean)) return {};
  return ListContent(clean);
}

}  // namespace kr
