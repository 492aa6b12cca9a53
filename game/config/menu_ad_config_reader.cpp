/*
 * Fills MenuAdConfig from the parsed menu-ad document in a single forward pass. Two local helpers
 * share the work: one resolves a picture address against the file's own address, the other filters
 * an ad by its link and appends it to both menu-ad lists. The order of the steps matters, because
 * the duplicate check looks only at ads accepted earlier, so the own entry wins over the same link
 * in the orientation element. The link element chosen in the first step is read again later for
 * the two single links.
 */
#include "game/config/menu_ad_config_reader.h"

#include "game/config/element_reader.h"
#include "game/config/media_url.h"

namespace kickramp {

namespace {

constexpr int kOrientationAds = 9;
constexpr int kMoreGamesEntries = 10;

}  // namespace

// The two tests run in opposite directions: the identifier is searched for inside Url, but Url is
// searched for inside the listed links. A listed "store/app?id=x" therefore hides a later
// "store/app", while a longer later link is kept. An empty Url is part of every string, so it
// counts as found as soon as one link is listed.
bool IsFoundInList(std::string_view applicationId, const std::vector<std::string>& MenuAdLinkTo, std::string_view Url) {
  if (Url.find(applicationId) != std::string_view::npos) return true;
  for (const std::string& listed : MenuAdLinkTo)
    if (listed.find(Url) != std::string::npos) return true;
  return false;
}

std::optional<ConfigError> ReadMenuAdConfig(pugi::xml_node games, const std::string& fileUrl,
                                            const std::string& applicationId, GameResolution resolution,
                                            MenuAdConfig& c, const std::function<void(const std::string&)>& warning) {
  c.MenuAdImgLink.clear();
  c.MenuAdLinkTo.clear();
  if (!games) return ConfigError{fileUrl, "games", "", "is missing (the root element of the menu-ad file)"};

  // A missing attribute reads as "" in pugixml, which resolves to "" without a refusal and so
  // without a warning.
  auto picture = [&](pugi::xml_node node, const std::string& attribute) {
    const char* raw = node.attribute(attribute.c_str()).value();
    std::string why;
    std::string url = ResolveMediaUrl(fileUrl, raw, why);
    if (!why.empty() && warning)
      warning(fileUrl + ": element \"" + node.name() + "\" attribute \"" + attribute + "\" \"" + raw +
              "\" is not used: " + why);
    return url;
  };
  // Both lists grow together or not at all, which keeps them parallel. A refused picture still
  // takes its slot as "".
  auto offer = [&](pugi::xml_node node, const std::string& img, const std::string& link) {
    const std::string linkTo = node.attribute(link.c_str()).value();
    if (IsFoundInList(applicationId, c.MenuAdLinkTo, linkTo)) return;
    c.MenuAdImgLink.push_back(picture(node, img));
    c.MenuAdLinkTo.push_back(linkTo);
  };

  // Borrows the characters of applicationId, which the caller keeps alive for the whole call; the
  // name is needed again below for the link element's reader.
  const char* linkName = applicationId.c_str();
  pugi::xml_node linkElement = games.child(linkName);
  if (linkElement) {
    offer(linkElement, "mimg", "linkto");
  } else {
    linkName = "common";
    linkElement = games.child(linkName);
  }

  {
    const char* orientationName = OrientationElementName(resolution);
    const pugi::xml_node orientation = games.child(orientationName);
    if (!orientation) return ConfigError{fileUrl, orientationName, "", "is missing"};
    // Gaps in the numbering are allowed and close up: with no own entry, accepted ads "mimg1" and
    // "mimg3" land in slots 0 and 1.
    for (int n = 1; n <= kOrientationAds; ++n) {
      const std::string img = "mimg" + std::to_string(n);
      if (orientation.attribute(img.c_str())) offer(orientation, img, "linkto" + std::to_string(n));
    }
  }

  {
    ElementReader e(fileUrl, games, linkName);
    // The links are read in this order and the first failure ends it, so "exitLink" is not tried
    // when "MgLink" fails.
    if (!e.String("MgLink", c.MgLink) || !e.String("exitLink", c.ExitLink)) return e.Error();
  }

  const pugi::xml_node more = games.child("moregames");
  // Set before the early return, so the flag is also cleared when the element is absent; the two
  // more-games lists are not touched in that case.
  c.HasMoreGames = static_cast<bool>(more);
  if (!more) return std::nullopt;
  c.MgImgLinkList.clear();
  c.MgLinkToList.clear();
  // Entry N keeps slot N - 1 of both lists whatever it lacks (an empty picture address or store
  // link), so entry N's store link is always entry N's; the lists run to the last entry named.
  int entries = 0;
  // Finds the highest number named by either attribute. With only "mgImgLink1" and "mgLinkto4"
  // present, entries is 4 and slots 1 and 2 stay empty in both lists.
  for (int n = 1; n <= kMoreGamesEntries; ++n)
    if (more.attribute(("mgImgLink" + std::to_string(n)).c_str()) || more.attribute(("mgLinkto" + std::to_string(n)).c_str()))
      entries = n;
  for (int n = 1; n <= entries; ++n) {
    const std::string img = "mgImgLink" + std::to_string(n);
    c.MgImgLinkList.push_back(more.attribute(img.c_str()) ? picture(more, img) : std::string());
    const pugi::xml_attribute link = more.attribute(("mgLinkto" + std::to_string(n)).c_str());
    c.MgLinkToList.push_back(link ? link.value() : "");
  }
  // Every entry that promotes this app goes, consecutive ones included: the index only moves on
  // past an entry that stays.
  for (std::size_t i = 0; i < c.MgLinkToList.size();) {
    if (c.MgLinkToList[i].find(applicationId) == std::string::npos) {
      ++i;
      continue;
    }
    // Erasing moves the next entry into slot i, so i must not advance here. The same slot leaves
    // the picture list to keep the pairs together.
    c.MgLinkToList.erase(c.MgLinkToList.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < c.MgImgLinkList.size()) c.MgImgLinkList.erase(c.MgImgLinkList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return std::nullopt;
}

}  // namespace kickramp
