// gen_menu_sprites: draws the menu's sprites as PNG files into the folder given on the command line.
//
//   lock.png        256 x 256: the cover of a locked level button, a dark translucent rounded square
//                   with a padlock in the middle. It is one image, so hiding it unlocks the whole
//                   button.
//   toggle_on.png   192 x 96: a switch that is on, a green pill with its knob at the right.
//   toggle_off.png  192 x 96: a switch that is off, a grey pill with its knob at the left.
//
// Shapes are filled with 4 x 4 supersampling for smooth edges; the PNG is compressed with zlib. The
// same run gives the same bytes every time.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

struct Rgba {
  float r, g, b, a;  // 0..1, straight alpha
};

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(std::size_t(w) * std::size_t(h), Rgba{0, 0, 0, 0}) {}

  // Paints `c` over the pixels by the share of each pixel that `inside` covers.
  void Fill(const std::function<bool(float, float)>& inside, Rgba c) {
    constexpr int kSub = 4;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        int hits = 0;
        for (int sy = 0; sy < kSub; ++sy)
          for (int sx = 0; sx < kSub; ++sx)
            if (inside(float(x) + (float(sx) + 0.5f) / kSub, float(y) + (float(sy) + 0.5f) / kSub)) ++hits;
        if (hits == 0) continue;
        const float a = c.a * float(hits) / float(kSub * kSub);
        Rgba& d = px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)];
        const float out = a + d.a * (1 - a);
        auto mix = [&](float s, float t) { return out > 0 ? (s * a + t * d.a * (1 - a)) / out : 0; };
        d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), out};
      }
  }

  std::vector<std::uint8_t> Rgba8() const {
    std::vector<std::uint8_t> out;
    out.reserve(px_.size() * 4);
    for (const Rgba& p : px_)
      for (float v : {p.r, p.g, p.b, p.a}) out.push_back(std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
    return out;
  }
  int W() const { return w_; }
  int H() const { return h_; }

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

std::function<bool(float, float)> RoundedRect(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}
std::function<bool(float, float)> Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

std::uint32_t Crc(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void Be32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(std::uint8_t(x >> s));
}

void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
  Be32(png, std::uint32_t(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Be32(png, Crc(body.data(), body.size()));
}

bool WritePng(const std::string& path, const Canvas& c) {
  const std::vector<std::uint8_t> rgba = c.Rgba8();
  std::vector<std::uint8_t> raw;  // each row: filter 0, then the pixels
  for (int y = 0; y < c.H(); ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgba.begin() + std::ptrdiff_t(y) * c.W() * 4, rgba.begin() + std::ptrdiff_t(y + 1) * c.W() * 4);
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<std::uint8_t> z(size);
  if (compress2(z.data(), &size, raw.data(), uLong(raw.size()), 9) != Z_OK) return false;
  z.resize(size);

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  Be32(ihdr, std::uint32_t(c.W()));
  Be32(ihdr, std::uint32_t(c.H()));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return bool(f);
}

Canvas Lock() {
  Canvas c(256, 256);
  c.Fill(RoundedRect(0, 0, 256, 256, 40), {0.03f, 0.04f, 0.07f, 0.74f});
  const Rgba steel{0.86f, 0.87f, 0.9f, 1};
  // Shackle: the upper half of a ring over two legs that run into the body.
  c.Fill([](float x, float y) {
    const float dx = x - 128, dy = y - 112, d2 = dx * dx + dy * dy;
    const bool arc = y <= 112 && d2 <= 46.0f * 46.0f && d2 >= 30.0f * 30.0f;
    const bool legs = y > 112 && y <= 140 && ((x >= 82 && x <= 98) || (x >= 158 && x <= 174));
    return arc || legs;
  }, steel);
  c.Fill(RoundedRect(68, 132, 188, 212, 14), steel);
  const Rgba hole{0.12f, 0.14f, 0.19f, 1};
  c.Fill(Circle(128, 162, 12), hole);
  c.Fill(RoundedRect(122, 162, 134, 190, 3), hole);
  return c;
}

Canvas Toggle(bool on) {
  Canvas c(192, 96);
  const Rgba track = on ? Rgba{0.18f, 0.68f, 0.3f, 1} : Rgba{0.36f, 0.38f, 0.44f, 1};
  c.Fill(RoundedRect(4, 8, 188, 88, 40), track);
  c.Fill(Circle(on ? 140.0f : 52.0f, 48, 34), {0.97f, 0.97f, 0.98f, 1});
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_menu_sprites OUTPUT_FOLDER\n");
    return 2;
  }
  const struct {
    const char* name;
    Canvas image;
  } sprites[] = {{"lock.png", Lock()}, {"toggle_on.png", Toggle(true)}, {"toggle_off.png", Toggle(false)}};
  for (const auto& sprite : sprites) {
    const std::string path = std::string(argv[1]) + "/" + sprite.name;
    if (!WritePng(path, sprite.image)) {
      std::fprintf(stderr, "gen_menu_sprites: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
