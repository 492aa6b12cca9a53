/*
 * Hands out players that it holds only weakly, and keeps one strong reference to the full-screen
 * player. BeginFrame moves the living players on by unscaled time, and EndFrame adds the
 * full-screen quads to the screen overlay. Dropping the strong reference is what takes the video
 * off the screen.
 */
#include "engine/video/video.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/surface/screen.h"
#include "engine/video/fit.h"

namespace kr {

Video::Video(Engine& engine) : engine_(engine) {}
Video::~Video() = default;

std::shared_ptr<VideoPlayer> Video::CreatePlayer() {
  auto p = std::make_shared<VideoPlayer>(engine_.Log(), &engine_.Content());
  players_.push_back(p);
  return p;
}

std::shared_ptr<VideoPlayer> Video::PlayFullScreen(const std::string& path) {
  full_screen_ = CreatePlayer();
  full_screen_->Prepare(path);
  full_screen_->Play();
  return full_screen_;
}

void Video::StopFullScreen() {
  if (full_screen_) full_screen_->Stop();
  full_screen_.reset();
}

void Video::BeginFrame() {
  if (players_.empty()) return;
  const double dt = engine_.GetTime().unscaledDeltaTime;
  std::erase_if(players_, [](const std::weak_ptr<VideoPlayer>& w) { return w.expired(); });
  for (auto& w : players_)
    if (auto p = w.lock()) p->Update(dt);
  // Checked after the updates, so a clip that ends in this frame adds no quads in EndFrame.
  if (full_screen_ && (full_screen_->IsFinished() || full_screen_->HasFailed())) full_screen_.reset();
}

void Video::EndFrame() {
  if (!full_screen_) return;
  auto* screen = engine_.GetService<ScreenInfo>();
  if (!screen) return;
  auto quad = [](float x, float y, float w, float h) {
    OverlayQuad q;
    q.p[0] = {x, y};
    q.p[1] = {x + w, y};
    q.p[2] = {x + w, y + h};
    q.p[3] = {x, y + h};
    return q;
  };
  OverlayQuad black = quad(0, 0, float(screen->width), float(screen->height));
  black.color = Color{0, 0, 0, 1};
  // The black quad goes in even while the texture is still empty, which covers the time before the
  // first picture.
  screen->overlay.quads.push_back(black);
  const TexturePtr& tex = full_screen_->GetTexture();
  if (tex->Empty()) return;
  // A 1920x1080 clip on a 2400x1080 screen gets scale 1 and x = 240.
  FitRect r = FitInside(tex->Width(), tex->Height(), screen->width, screen->height);
  OverlayQuad picture = quad(r.x, r.y, r.w, r.h);
  picture.texture = tex;
  screen->overlay.quads.push_back(picture);
}

}  // namespace kr
