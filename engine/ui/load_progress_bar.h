// LoadProgressBar: shows how far the scene load under way has got, whatever started it: the bar
// image is filled by the share of the scene's objects built (0..1) and the label, when set, reads
// that share in percent ("42 %"). With no load under way the bar stays where it was, so a held,
// finished build reads full until its switch.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kr {

class Image;
class Text;

class LoadProgressBar : public Component {
 public:
  Ref<Image> bar;   // a Filled image
  Ref<Text> label;  // optional

  void OnActivate() override;
  void OnFrame() override;

 private:
  void Show(float built);
};

}  // namespace kr
