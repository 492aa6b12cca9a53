// Forward declarations of the engine and its scene objects, for headers that only pass them by
// pointer or reference and so need not pull in engine.h or object.h.
#pragma once

namespace kr {
class Engine;
class Object;
}  // namespace kr
