// Forward declarations of the interface widgets, for headers that hold them only by reference
// (kr::Ref<kr::Text> and the like) and so need not pull in each widget's header.
#pragma once

#include "engine/core/engine_fwd.h"

namespace kr {
class Button;
class CanvasGroup;
class Dropdown;
class Graphic;
class Image;
class RawImage;
class RectTransform;
class ScrollRect;
class SwipeSelector;
class Text;
}  // namespace kr
