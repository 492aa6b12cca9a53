// Fixture of the interface tests: an engine with a screen, input and the interface service over a
// temporary content folder, and helpers that build elements and move the pointer as a player does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input_service.h"
#include "engine/surface/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace kr::test {

class UiWorld {
 public:
  explicit UiWorld(int width = 1920, int height = 1080) {
    char tmpl[] = "/tmp/kr_ui_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
    engine = std::make_unique<Engine>(Paths{dir_, dir_, dir_, dir_}, Settings{});
    engine->Log().SetConsoleLevel(LogLevel::Off);
    screen = engine->AddService(std::make_unique<ScreenInfo>());
    screen->width = width;
    screen->height = height;
    input = engine->AddService(std::make_unique<InputService>(*engine));
    ui = engine->AddService(std::make_unique<UiService>(*engine));
  }
  ~UiWorld() {
    engine.reset();
    std::filesystem::remove_all(dir_);
  }

  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + rel).parent_path());
    std::ofstream(dir_ + "/" + rel, std::ios::binary) << text;
  }

  Object* MakeCanvas(const char* name = "Canvas") {
    Object* o = engine->CreateObject(name);
    o->AddComponent<Canvas>();
    return o;
  }
  // A centred element `size` units large at `pos` from its parent's centre, with an image.
  Object* Element(const std::string& name, Object* parent, Vec2 pos, Vec2 size, bool image = true) {
    Object* o = engine->CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    if (image) o->AddComponent<Image>();
    return o;
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
  }
  void Click(Vec2 at) {
    input->MovePointer(at);
    input->PressPointer(0);
    input->ReleasePointer(0);
    Frame();
  }
  // Presses at `from`, moves to `to` over `steps` frames, releases there.
  void Drag(Vec2 from, Vec2 to, int steps) {
    input->MovePointer(from);
    input->PressPointer(0);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      input->MovePointer(from + (to - from) * (float(i) / float(steps)));
      Frame();
    }
    input->ReleasePointer(0);
    Frame();
  }

  std::unique_ptr<Engine> engine;
  ScreenInfo* screen;
  InputService* input;
  UiService* ui;

 private:
  std::string dir_;
};

}  // namespace kr::test
