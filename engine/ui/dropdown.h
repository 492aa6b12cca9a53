// Dropdown: a control that shows its chosen option in a caption and, clicked, opens a list of
// its options over the interface; choosing one sets `value` and closes the list, as does a click
// anywhere else. Changing the value (by the list or by code) fires onValueChanged; setting the
// value it already has does not.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace kr {

class Object;
class Text;

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  Ref<Text> captionText;  // shows the chosen option
  EventList onValueChanged;
  float itemHeight = 0;   // reference units; 0: the dropdown's own height
  Color listColor = Color::White();
  Color selectedColor{0.82f, 0.9f, 1, 1};
  Color itemTextColor{0.15f, 0.15f, 0.15f, 1};

  int Value() const { return value_; }
  // Clamped to the options; fires onValueChanged when the value changes.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  // The registered field: a scene file's value does not notify (nothing has started yet).
  void SetValueField(int v) {
    if (IsStarted()) SetValue(v);
    else SetValueWithoutNotify(v);
  }
  // The chosen option's text, or "" without options.
  std::string CaptionText() const;
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return list_.Get() != nullptr; }
  // The open list's object, null when closed (tests and scripts pick options through it).
  Object* List() const { return list_.Get(); }

  void OnStart() override;
  void OnPointerClick(const PointerEvent& e) override;
  void OnDeactivate() override;

 private:
  int value_ = 0;
  Ref<Object> list_;
};

}  // namespace kr
