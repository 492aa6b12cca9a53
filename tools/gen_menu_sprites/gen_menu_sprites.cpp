// gen_menu_sprites: draws the menu's sprites as PNG files into the folder given on the command line.
//
//   lock.png        256 x 256: the cover of a locked level button, a dark translucent rounded square
//                   with a padlock in the middle. It is one image, so hiding it unlocks the whole
//                   button.
//   toggle_on.png   192 x 96: a switch that is on, a green pill with its knob at the right.
//   toggle_off.png  192 x 96: a switch that is off, a grey pill with its knob at the left.
//   icon_*.png      128 x 128: white pictograms that the interface tints by the image colour (gear,
//                   cart, gift, arrows, home, retry, play, speaker, music, trophy, clock, car, star,
//                   calendar, video).
//   ring.png        128 x 128: a white circle outline, the rim of a round button.
//   coin.png        128 x 128: the coin, in its own gold.
//   logo.png        512 x 256: the title card's emblem, a car leaping off an orange ramp.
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
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

namespace {

// PNG stores straight alpha as well, so Rgba8 can write these values without dividing the colour
// by the alpha.
struct Rgba {
  float r, g, b, a;  // 0..1, straight alpha
};

// A pixel grid that starts fully transparent, stored row by row from the top, so y grows downwards
// in every shape. Fill calls act like coats of paint: a later one covers an earlier one, and their
// order is part of each drawing.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(std::size_t(w) * std::size_t(h), Rgba{0, 0, 0, 0}) {}

  // Paints `c` over the pixels by the share of each pixel that `inside` covers.
  void Fill(const std::function<bool(float, float)>& inside, Rgba c) {
    // Each pixel is tested at 16 points, at 0.125, 0.375, 0.625 and 0.875 along each axis, so
    // coverage comes in steps of 1/16.
    constexpr int kSub = 4;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        int hits = 0;
        for (int sy = 0; sy < kSub; ++sy)
          for (int sx = 0; sx < kSub; ++sx)
            if (inside(float(x) + (float(sx) + 0.5f) / kSub, float(y) + (float(sy) + 0.5f) / kSub)) ++hits;
        if (hits == 0) continue;
        // Coverage scales the alpha, not the colour. A pixel half inside a shape of alpha 0.74 has
        // 8 hits and gets 0.37.
        const float a = c.a * float(hits) / float(kSub * kSub);
        Rgba& d = px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)];
        // What was there shows through only where the new paint does not cover: 0.5 over 0.5 gives
        // 0.75.
        const float out = a + d.a * (1 - a);
        // Weights both colours by their alpha, then divides by the total to get back to straight
        // alpha. Full red at 0.5 over black at 0.5 gives 0.5 / 0.75, about 0.67. The test for zero
        // avoids dividing by it when nothing visible results.
        auto mix = [&](float s, float t) { return out > 0 ? (s * a + t * d.a * (1 - a)) / out : 0; };
        // All four values are worked out before the assignment, so each `mix` still reads the old
        // pixel through `d`.
        d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), out};
      }
  }

  std::vector<std::uint8_t> Rgba8() const {
    std::vector<std::uint8_t> out;
    out.reserve(px_.size() * 4);
    // Gives four bytes per pixel in the order r, g, b, a. The clamp keeps a value slightly outside
    // 0..1 from wrapping round in the cast to a byte.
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

// Measures from the nearest point of the rectangle shrunk by r on every side, which rounds the
// corners and leaves the sides straight. Each side must be at least 2r long, or std::clamp gets
// its limits in the wrong order. At exactly 2r the ends become half circles, as with the 80 high,
// radius 40 track in Toggle.
std::function<bool(float, float)> RoundedRect(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}
std::function<bool(float, float)> Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}


using Shape = std::function<bool(float, float)>;
constexpr float kPi = std::numbers::pi_v<float>;

// Union and Minus keep their own copies of both shapes, so they can be nested freely from
// temporaries and outlive the function that built them.
Shape Union(Shape a, Shape b) {
  return [=](float x, float y) { return a(x, y) || b(x, y); };
}
// Cuts `b` out before anything is painted, so the hole stays transparent and shows whatever lies
// behind the sprite.
Shape Minus(Shape a, Shape b) {
  return [=](float x, float y) { return a(x, y) && !b(x, y); };
}
// A polygon by its corners in order (even-odd rule).
Shape Polygon(std::vector<std::pair<float, float>> p) {
  return [p = std::move(p)](float x, float y) {
    bool in = false;
    // `j` trails `i` by one and starts at the last corner, so the closing edge is tested too and
    // callers need not repeat the first corner.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
      const auto [xi, yi] = p[i];
      const auto [xj, yj] = p[j];
      // Flips once for each edge crossed by a ray going right from the point. The first half holds
      // only if the ends lie on different sides of y, so yj - yi is never zero in the division.
      // For the triangle in Play and the point (60, 50), the upper edge is crossed at x = 85.7 and
      // the left edge lies behind at 38: one flip, so the point is inside.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}
// A stroke of half-width r from (x0, y0) to (x1, y1) with round ends.
Shape Segment(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    // `t` is the nearest position along the line, 0 at the start and 1 at the end. Clamping it
    // gives the round ends, and a segment of zero length becomes a plain circle.
    const float t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0;
    const float px = x0 + t * dx - x, py = y0 + t * dy - y;
    return px * px + py * py <= r * r;
  };
}
// The band between radii r0 and r1, from angle a0 to a1 (radians, 0 at +x, y down, clockwise).
Shape Arc(float cx, float cy, float r0, float r1, float a0 = -10, float a1 = 10) {
  // The default angles of -10 and 10 lie beyond the -pi..pi that atan2 returns, so leaving them
  // out gives a full ring.
  return [=](float x, float y) {
    const float dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
    if (d2 < r0 * r0 || d2 > r1 * r1) return false;
    // The angle is then raised by whole turns until it reaches a0, which lets an arc run past pi.
    // In Retry the arc goes from about -1.07 to 4.51: an angle of -2 becomes 4.28 and is inside.
    float a = std::atan2(dy, dx);
    while (a < a0) a += 2 * kPi;
    return a <= a1;
  };
}
// Turns the point back into the ellipse's own axes and scales them to a unit circle. As y points
// down, a negative angle lifts the right end, as in the note heads of Music.
Shape Ellipse(float cx, float cy, float rx, float ry, float angle = 0) {
  // Worked out once here, because the returned function runs 16 times per pixel.
  const float c = std::cos(angle), s = std::sin(angle);
  return [=](float x, float y) {
    const float dx = x - cx, dy = y - cy, u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
    return u * u + v * v <= 1;
  };
}
// Goes round from the top, with r1 for the tips and r0 for the notches between them. Five points
// give ten corners, 36 degrees apart.
std::vector<std::pair<float, float>> StarPoints(float cx, float cy, float r0, float r1, int points) {
  std::vector<std::pair<float, float>> p;
  for (int i = 0; i < points * 2; ++i) {
    const float a = -kPi / 2 + float(i) * kPi / float(points), r = i % 2 ? r0 : r1;
    p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return p;
}

const Rgba kWhite{1, 1, 1, 1};

// Paints in plain white only, as the interface multiplies its tint into it; details inside an icon
// have to be gaps, not other colours.
Canvas Icon(const Shape& s) {
  Canvas c(128, 128);
  c.Fill(s, kWhite);
  return c;
}

Canvas Gear() {
  Shape teeth = [](float x, float y) {
    const float dx = x - 64, dy = y - 64, r = std::sqrt(dx * dx + dy * dy);
    if (r > 56) return false;
    const float a = std::atan2(dy, dx) + kPi / 8;  // eight teeth, one straight up
    // Folds the full circle into one tooth, giving an angle from -pi/8 to pi/8 around the tooth's
    // middle. Adding 2 pi first keeps fmod from seeing a negative number.
    const float sector = std::fmod(a + 2 * kPi, kPi / 4) - kPi / 8;
    // Within 42 the disc is solid; from there to 56 only the teeth remain. sin(sector) * r is the
    // distance from the tooth's centre line, so its sides are parallel and it is 18 wide at every
    // radius.
    return r <= 42 || std::abs(std::sin(sector) * r) <= 9;
  };
  return Icon(Minus(teeth, Circle(64, 64, 17)));
}

Canvas Cart() {
  Shape basket = Polygon({{30, 40}, {112, 40}, {100, 80}, {42, 80}});
  Shape handle = Union(Segment(8, 24, 26, 24, 6), Segment(26, 24, 44, 88, 6));
  Shape base = Segment(44, 90, 102, 90, 6);
  Shape wheels = Union(Circle(50, 108, 10), Circle(96, 108, 10));
  return Icon(Union(Union(basket, handle), Union(base, wheels)));
}

Canvas Gift() {
  Shape box = Union(RoundedRect(20, 60, 108, 114, 6), RoundedRect(12, 42, 116, 60, 5));
  Shape ribbonGap = [](float x, float y) { return y > 40 && std::abs(x - 64) <= 6 + 4 && std::abs(x - 64) > 6 - 12; };
  Shape lidGap = [](float x, float y) { return y > 58 && y < 63 && x > 8 && x < 120; };
  // Removes the strips from 6 to 10 on either side of x = 64, which leaves a ribbon 12 wide
  // between two gaps 4 wide.
  Shape body = Minus(Minus(box, lidGap), [=](float x, float y) { return ribbonGap(x, y) && std::abs(x - 64) > 6; });
  Shape bow = Union(Arc(46, 30, 6, 16), Arc(82, 30, 6, 16));
  // The rings of the bow reach down to y = 46; cutting them at 40 keeps them clear of the lid,
  // which starts at 42.
  return Icon(Union(body, Minus(bow, [](float, float y) { return y > 40; })));
}

Canvas Chevron(bool right) {
  // The two sets of values mirror each other about the middle, x = 64: 88 with 40, and 44 with 84.
  const float tip = right ? 88 : 40, back = right ? 44 : 84;
  return Icon(Union(Segment(back, 22, tip, 64, 12), Segment(tip, 64, back, 106, 12)));
}

Canvas Home() {
  Shape roof = Union(Segment(14, 62, 64, 16, 9), Segment(64, 16, 114, 62, 9));
  // The door reaches y = 113, one past the foot of the wall, so no white line closes it at the
  // bottom.
  Shape body = Minus(Polygon({{28, 58}, {64, 26}, {100, 58}, {100, 112}, {28, 112}}), RoundedRect(54, 78, 74, 113, 4));
  return Icon(Union(roof, body));
}

Canvas Retry() {
  // The ring starts 0.5 radians after the top and stops 0.2 before it. The arrow head sits in that
  // gap and points clockwise.
  Shape ring = Arc(64, 66, 30, 44, -kPi / 2 + 0.5f, -kPi / 2 + 2 * kPi - 0.2f);
  Shape head = Polygon({{56, 4}, {86, 22}, {56, 42}});
  return Icon(Union(ring, head));
}

Canvas Play() { return Icon(Polygon({{38, 20}, {108, 64}, {38, 108}})); }

Canvas Speaker() {
  Shape body = Union(RoundedRect(14, 46, 40, 82, 4), Polygon({{36, 46}, {66, 20}, {66, 108}, {36, 82}}));
  Shape waves = Union(Arc(66, 64, 20, 30, -0.9f, 0.9f), Arc(66, 64, 38, 48, -0.9f, 0.9f));
  return Icon(Union(body, waves));
}

Canvas Music() {
  Shape heads = Union(Ellipse(36, 98, 16, 12, -0.4f), Ellipse(94, 86, 16, 12, -0.4f));
  Shape stems = Union(RoundedRect(44, 26, 54, 98, 3), RoundedRect(102, 14, 112, 86, 3));
  Shape beam = Polygon({{44, 24}, {112, 10}, {112, 30}, {44, 44}});
  return Icon(Union(heads, Union(stems, beam)));
}

Canvas Trophy() {
  // The lower half of an ellipse 30 wide and 44 deep from its centre. It ends at y = 68, so it
  // overlaps the stem, which starts at 66.
  Shape cup = Union(RoundedRect(34, 14, 94, 26, 3), [](float x, float y) {
    const float dx = (x - 64) / 30, dy = (y - 24) / 44;
    return y >= 24 && dx * dx + dy * dy <= 1;
  });
  Shape handles = Union(Arc(32, 42, 10, 18, kPi / 2, 3 * kPi / 2), Arc(96, 42, 10, 18, -kPi / 2, kPi / 2));
  Shape foot = Union(RoundedRect(58, 66, 70, 96, 2), RoundedRect(38, 96, 90, 114, 5));
  return Icon(Union(Union(cup, handles), foot));
}

Canvas Clock() {
  Shape face = Arc(64, 64, 42, 54);
  Shape hands = Union(Segment(64, 64, 64, 32, 6), Segment(64, 64, 86, 76, 6));
  return Icon(Union(face, hands));
}

Canvas Car() {
  Shape body = RoundedRect(8, 56, 120, 92, 14);
  Shape cabin = Polygon({{30, 58}, {44, 28}, {86, 28}, {104, 58}});
  Shape windows = Union(Polygon({{40, 54}, {49, 36}, {62, 36}, {62, 54}}), Polygon({{68, 54}, {68, 36}, {82, 36}, {94, 54}}));
  Shape wheelGaps = Union(Circle(34, 94, 20), Circle(94, 94, 20));
  Shape wheels = Union(Circle(34, 94, 14), Circle(94, 94, 14));
  // The order matters: the gaps of radius 20 are cut from the body first, then the wheels of
  // radius 14 are added, leaving a clear ring 6 wide around each. Cutting last would remove the
  // wheels.
  return Icon(Union(Minus(Minus(Union(body, cabin), windows), wheelGaps), wheels));
}

Canvas Star() { return Icon(Polygon(StarPoints(64, 68, 24, 58, 5))); }

Canvas Calendar() {
  Shape frame = Minus(RoundedRect(12, 20, 116, 116, 12), RoundedRect(22, 46, 106, 106, 4));
  Shape rings = Union(RoundedRect(34, 8, 46, 32, 5), RoundedRect(82, 8, 94, 32, 5));
  Shape cells = [](float x, float y) {
    // Limits the grid and also keeps both fmod arguments from going negative.
    if (x < 30 || x > 98 || y < 54 || y > 98) return false;
    // Squares of 16 repeat every 24, which gives three columns starting at x = 30, 54 and 78, and
    // two rows starting at y = 54 and 78.
    return std::fmod(x - 30, 24) < 16 && std::fmod(y - 54, 24) < 16;
  };
  return Icon(Union(Union(frame, rings), cells));
}

Canvas Video() {
  Shape screen = Minus(RoundedRect(8, 26, 120, 102, 14), Polygon({{52, 44}, {86, 64}, {52, 84}}));
  return Icon(screen);
}

Canvas Ring() { return Icon(Arc(64, 64, 55, 63)); }

// Painted from back to front. The face is smaller than the dark disc and sits 4 higher, so both
// meet at the top (y = 4) and 8 pixels of rim show at the bottom, like the edge of a thick coin.
Canvas Coin() {
  Canvas c(128, 128);
  c.Fill(Circle(64, 64, 60), {0.78f, 0.48f, 0.05f, 1});
  c.Fill(Circle(64, 60, 56), {1.0f, 0.78f, 0.16f, 1});
  c.Fill(Arc(64, 60, 42, 47), {0.86f, 0.58f, 0.08f, 1});
  c.Fill(Polygon(StarPoints(64, 62, 13, 30, 5)), {0.86f, 0.58f, 0.08f, 1});
  c.Fill(Arc(64, 60, 50, 54, -2.6f, -1.6f), {1, 0.95f, 0.7f, 0.9f});
  return c;
}

Canvas Logo() {
  Canvas c(512, 256);
  // Speed streaks behind the car, the ramp, then the car leaping off its lip.
  const Rgba streak{1, 1, 1, 0.55f};
  c.Fill(Segment(40, 96, 170, 96, 5), streak);
  c.Fill(Segment(70, 122, 180, 122, 5), streak);
  c.Fill(Segment(20, 148, 160, 148, 5), streak);
  c.Fill(Polygon({{40, 236}, {300, 236}, {300, 150}}), {1.0f, 0.55f, 0.1f, 1});
  c.Fill(Polygon({{300, 150}, {300, 236}, {318, 236}, {318, 156}}), {0.8f, 0.36f, 0.05f, 1});
  for (int i = 0; i < 3; ++i) {  // chevrons up the ramp
    // y is the ramp's surface at x: the slope rises 86 over 260 from (40, 236). The first chevron,
    // at x = 150, lies at about y = 199.6.
    const float x = 150 + 48 * float(i), y = 236 - (x - 40) * 86 / 260;
    c.Fill(Union(Segment(x - 14, y + 2, x, y - 12, 4), Segment(x, y - 12, x + 12, y - 2, 4)), {1, 0.93f, 0.75f, 1});
  }
  // About 16 degrees. With y pointing down, a negative angle lifts the right end, the car's nose.
  const float tilt = -0.28f, cx = 380, cy = 100;
  const float cs = std::cos(tilt), sn = std::sin(tilt);
  // Tilts a shape around (cx, cy), so the car's parts below can be given as if it stood level. All
  // of them must go through it with the same centre, or they drift apart.
  auto rotated = [=](Shape s) {
    return Shape([=](float x, float y) {
      const float dx = x - cx, dy = y - cy;
      // The sample point is turned the opposite way and tested against the level shape, which has
      // the same effect as turning the shape itself.
      return s(cx + dx * cs + dy * sn, cy - dx * sn + dy * cs);
    });
  };
  c.Fill(rotated(Union(RoundedRect(300, 86, 460, 130, 18), Polygon({{330, 90}, {352, 52}, {412, 52}, {440, 90}}))), {0.13f, 0.52f, 0.95f, 1});
  c.Fill(rotated(Union(Polygon({{346, 86}, {360, 62}, {382, 62}, {382, 86}}), Polygon({{390, 86}, {390, 62}, {408, 62}, {428, 86}}))), {0.75f, 0.9f, 1, 1});
  c.Fill(rotated(RoundedRect(300, 104, 460, 112, 4)), {1, 1, 1, 0.85f});
  // The wheels come last because they must cover the lower edge of the body and the stripe.
  for (float wx : {338.0f, 424.0f}) {
    c.Fill(rotated(Circle(wx, 130, 21)), {0.1f, 0.11f, 0.14f, 1});
    c.Fill(rotated(Circle(wx, 130, 9)), {0.85f, 0.87f, 0.9f, 1});
  }
  return c;
}

// The checksum that PNG requires for each chunk. Passing an earlier result as `crc` continues it
// over more data, since the inversion on entry undoes the one on exit.
std::uint32_t Crc(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
  // Built on the first call and kept, so each byte costs one lookup instead of eight shifts.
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

// PNG stores its numbers with the highest byte first, whatever the machine does: 256 becomes 0, 0,
// 1, 0.
void Be32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(std::uint8_t(x >> s));
}

// Appends length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, which is why these two are first joined in `body`. `type` must have four
// characters.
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
    // Copies one row of W * 4 bytes. Rows cannot be compressed as one block because each needs its
    // own filter byte in front.
    raw.insert(raw.end(), rgba.begin() + std::ptrdiff_t(y) * c.W() * 4, rgba.begin() + std::ptrdiff_t(y + 1) * c.W() * 4);
  }
  // The bound is the worst case, so compress2 cannot run out of room. It then sets `size` to the
  // length really used, and `z` is cut to that before it goes into IDAT.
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
  // Binary mode matters: on a platform that translates line ends, every byte 10 in the image would
  // be altered.
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  // Writing to a stream that did not open leaves it failed, so a missing folder is reported here
  // too.
  return bool(f);
}

Canvas Lock() {
  Canvas c(256, 256);
  c.Fill(RoundedRect(0, 0, 256, 256, 40), {0.03f, 0.04f, 0.07f, 0.74f});
  const Rgba steel{0.86f, 0.87f, 0.9f, 1};
  // Shackle: the upper half of a ring over two legs that run into the body.
  c.Fill([](float x, float y) {
    // The ring's radii of 30 and 46 match the legs: 128 - 46 = 82 and 128 - 30 = 98, so both are
    // 16 wide and join without a step at y = 112. The legs run to 140, past the top of the body at
    // 132, so no gap shows.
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
  // The two knob positions lie 44 to either side of the middle, x = 96. A radius of 34 inside the
  // track's 40 leaves a border of 6 above and below.
  c.Fill(Circle(on ? 140.0f : 52.0f, 48, 34), {0.97f, 0.97f, 0.98f, 1});
  return c;
}

}  // namespace

// Exits with 2 for wrong usage and 1 if a sprite cannot be made or written. The output folder must
// exist already, as opening a file does not create it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_menu_sprites OUTPUT_FOLDER\n");
    return 2;
  }
  // Every image is drawn while this array is being filled, before the first file is written.
  const struct {
    const char* name;
    Canvas image;
  } sprites[] = {{"lock.png", Lock()},
                 {"toggle_on.png", Toggle(true)},
                 {"toggle_off.png", Toggle(false)},
                 {"icon_gear.png", Gear()},
                 {"icon_cart.png", Cart()},
                 {"icon_gift.png", Gift()},
                 {"icon_left.png", Chevron(false)},
                 {"icon_right.png", Chevron(true)},
                 {"icon_home.png", Home()},
                 {"icon_retry.png", Retry()},
                 {"icon_play.png", Play()},
                 {"icon_speaker.png", Speaker()},
                 {"icon_music.png", Music()},
                 {"icon_trophy.png", Trophy()},
                 {"icon_clock.png", Clock()},
                 {"icon_car.png", Car()},
                 {"icon_star.png", Star()},
                 {"icon_calendar.png", Calendar()},
                 {"icon_video.png", Video()},
                 {"ring.png", Ring()},
                 {"coin.png", Coin()},
                 {"logo.png", Logo()}};
  for (const auto& sprite : sprites) {
    const std::string path = std::string(argv[1]) + "/" + sprite.name;
    if (!WritePng(path, sprite.image)) {
      std::fprintf(stderr, "gen_menu_sprites: cannot write %s\n", path.c_str());
      // Stops at the first failure; sprites written before it stay in the folder.
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
