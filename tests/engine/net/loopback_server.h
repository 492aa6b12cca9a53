// Test fixture: an HTTP server on 127.0.0.1 (cpp-httplib) with the answers the net tests need,
// and a temporary folder for file URLs and downloads.
#pragma once

#include <httplib.h>
#include <stb_image_write.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace kr::test {

// A w x h picture, red rising left to right, green top to bottom, blue 7, opaque.
inline std::vector<std::uint8_t> Gradient(int w, int h) {
  std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = &px[(std::size_t(y) * w + x) * 4];
      // Both sides must be at least 2, or this divides by zero. With w = 16, x = 1 gives 17 and x
      // = 15 gives the full 255.
      p[0] = std::uint8_t(x * 255 / (w - 1));
      p[1] = std::uint8_t(y * 255 / (h - 1));
      p[2] = 7;
      p[3] = 255;
    }
  return px;
}

// Write callback for stb_image_write, with ctx pointing at the output string. The encoder may call
// it several times for one picture, so it appends.
inline void AppendTo(void* ctx, void* data, int size) {
  auto* out = static_cast<std::string*>(ctx);
  out->append(static_cast<const char*>(data), std::size_t(size));
}

inline std::string EncodePng(int w, int h) {
  std::string out;
  auto px = Gradient(w, h);
  // The last argument is the length of a row in bytes, four per pixel.
  stbi_write_png_to_func(&AppendTo, &out, w, h, 4, px.data(), w * 4);
  return out;
}

inline std::string EncodeJpeg(int w, int h) {
  std::string out;
  auto px = Gradient(w, h);
  // JPEG drops the alpha channel and is lossy, even at quality 95, so decoded pixels come near the
  // gradient but need not match it.
  stbi_write_jpg_to_func(&AppendTo, &out, w, h, 4, px.data(), 95);
  return out;
}

class LoopbackServer {
 public:
  static constexpr std::size_t kBigBody = std::size_t(2) << 20;

  // Pictures are encoded and routes registered before the server thread starts, so handlers find
  // them complete and merely read them.
  LoopbackServer() : png_(EncodePng(16, 8)), jpeg_(EncodeJpeg(16, 8)) {
    srv_.Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello, world", "text/plain"); });
    srv_.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content("no such page", "text/plain");
    });
    srv_.Get("/broken", [](const httplib::Request&, httplib::Response& r) {
      r.status = 500;
      r.set_content("server fault", "text/plain");
    });
    srv_.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      // Holds the answer back for up to 5 seconds so that a client can time out or cancel. Polling
      // stopping_ lets the handler leave early; without it the destructor could wait out the full
      // time.
      while (!stopping_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      r.set_content("late", "text/plain");
    });
    srv_.Get("/big", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(std::string(kBigBody, 'x'), "application/octet-stream");
    });
    // No Content-Length: the size is only known while the body arrives.
    srv_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& r) {
      // Called again and again with the number of bytes sent so far. The 2 MiB body goes out as 32
      // chunks of 64 KiB, and the call at offset kBigBody ends it.
      r.set_chunked_content_provider("application/octet-stream", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= kBigBody) {
          sink.done();
          return true;
        }
        std::string chunk(64 * 1024, 'y');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // Announces 1000 bytes, sends 100, then drops the connection.
    srv_.Get("/truncated", [](const httplib::Request&, httplib::Response& r) {
      r.set_content_provider(1000, "text/plain", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        // The first call, at offset 0, sends the 100 bytes; the next arrives at offset 100, and
        // returning false breaks off the response.
        if (offset > 0) return false;
        std::string part(100, 'z');
        sink.write(part.data(), part.size());
        return true;
      });
    });
    srv_.Get("/redirect", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/hello"); });
    srv_.Get("/image.png", [this](const httplib::Request&, httplib::Response& r) { r.set_content(png_, "image/png"); });
    srv_.Get("/image.jpg", [this](const httplib::Request&, httplib::Response& r) { r.set_content(jpeg_, "image/jpeg"); });
    srv_.Get("/cut.png", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(png_.substr(0, png_.size() / 2), "image/png");
    });
    srv_.Get("/page.html", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("<html>not a picture</html>", "text/html");
    });
    // Binding to a free port here, before the thread exists, means port_ is settled by the time
    // Url can be called.
    port_ = srv_.bind_to_any_port("127.0.0.1");
    // The loop after this keeps the constructor from returning until the server runs, so a test
    // may send a request at once.
    thread_ = std::thread([this] { srv_.listen_after_bind(); });
    while (!srv_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // Order matters: the flag releases a waiting /slow handler, stop ends the listening loop, and
    // join then waits for the thread. Destroying a thread that is still joinable would end the
    // program.
    stopping_ = true;
    srv_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  const std::string& Png() const { return png_; }

 private:
  httplib::Server srv_;
  std::thread thread_;
  // Atomic because the test's thread sets it while a server thread reads it.
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  std::string png_, jpeg_;
};

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/kr_net_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before its path is returned.
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  // A missing file reads as an empty string, just like an empty one, so check for existence
  // separately where it matters.
  static std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    // Directory iteration has no fixed order; sorting lets tests compare the whole list.
    std::sort(out.begin(), out.end());
    return out;
  }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
};

}  // namespace kr::test
