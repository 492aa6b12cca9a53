// Internaladvertisement: a more-games tile, the picture of one of the publisher's other games with
// its store link. Each time it becomes active it takes its entry (Advertisementgames, the first
// entry when there are fewer links) from the more-games lists of the configuration; it hides
// itself while more games are off (IsMoreGamesOn 0), while the lists are empty and while its
// entry's picture has not arrived ("------ MoreGame Image not loaded yet"). A tap opens the
// entry's store link. The lists keep one slot per configured entry, so entry N's link is always
// entry N's, also when an earlier entry has no picture.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class Internaladvertisement : public kr::Component {
 public:
  enum class Games { Game1 = 0, Game2 = 1, Game3 = 2, Game4 = 3, Game5 = 4 };
  static constexpr std::size_t kLinks = 5;

  // --- set in the scene ---
  kr::Ref<kr::RawImage> Gameimage;
  Games Advertisementgames = Games::Game1;
  // Store links by entry; the scene fills them with the default link until the configuration's
  // links are copied over them.
  std::vector<std::string> Gamenavigationlinks;
  int Gameindexvalue = 0;

  void OnActivate() override;
  // The tile's button.
  void OpenGameLink();
};

}  // namespace kickramp
