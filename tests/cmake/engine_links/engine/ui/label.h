#pragma once
#include "engine/ui/widget.h"
  #  include "engine/surface/image.h"
