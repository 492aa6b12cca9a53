/*
 * Polls the engine's pending scene load every frame and copies its built share to the bar and
 * label, starting from zero on each activation.
 */
#include "engine/ui/load_progress_bar.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace kr {

void LoadProgressBar::OnActivate() { Show(0); }

void LoadProgressBar::OnFrame() {
  const SceneLoadOp* op = GetEngine().PendingLoad();
  if (!op) return;
  Show(op->Built());
}

void LoadProgressBar::Show(float built) {
  built = std::clamp(built, 0.f, 1.f);
  if (Image* b = bar.Get()) b->SetFillAmount(built);
  // The cast truncates, so 0.999 reads 99 % and 100 % appears only at a full 1.
  if (Text* t = label.Get()) t->SetText(std::to_string(int(built * 100)) + " %");
}

KR_REGISTER_COMPONENT(LoadProgressBar) {
  t.Field("bar", &LoadProgressBar::bar).Required();
  t.Field("label", &LoadProgressBar::label);
}

}  // namespace kr
