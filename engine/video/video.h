// Video: the video service. Makes players, advances them by the real frame time at the start of
// every frame, and shows a full-screen video (the start-up clip) over everything: the picture
// scaled to fit, centred on black, without controls.
//
// The full-screen quads go into ScreenInfo's overlay in EndFrame, so this service must be added
// after the interface (which fills the overlay) and before the renderer (which draws it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "engine/video/video_player.h"

namespace kr {

class Engine;

class Video : public Service {
 public:
  explicit Video(Engine& engine);
  ~Video() override;

  // A player the service advances each frame for as long as the caller holds it.
  std::shared_ptr<VideoPlayer> CreatePlayer();

  // Prepares and plays `path` (a file system path) full screen, once. It stays on screen while it
  // prepares (black) and plays, and leaves by itself when it finishes or fails (the error is
  // logged and kept on the returned player). Replaces a full-screen video already showing.
  std::shared_ptr<VideoPlayer> PlayFullScreen(const std::string& path);
  void StopFullScreen();
  bool FullScreenActive() const { return full_screen_ != nullptr; }

  void BeginFrame() override;
  void EndFrame() override;

 private:
  Engine& engine_;
  std::vector<std::weak_ptr<VideoPlayer>> players_;
  std::shared_ptr<VideoPlayer> full_screen_;
};

}  // namespace kr
