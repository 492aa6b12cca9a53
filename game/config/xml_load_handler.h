// XMLLoadHandler: fetches and applies the remote configuration at every start. It lives on the
// persistent ad object, so its values stay for the whole run; a scene change does not reload them.
//
// When it starts it runs two timed routines side by side, either may finish first:
//  - LoadAllCommonXMLNew: one frame later, its DataHandler's LoadData (location check, per-app
//    override, merge) and ReadAllCommonXmlData into Common (common_config_reader.h). When no
//    document comes back the rotations restart on the values in force; when the call failed
//    nothing happens at all.
//  - LoadMenuAdXML: when a network is reachable, the menu-ad file of Game_Category, read by
//    ReadMenuAdXmlData into MenuAds (menu_ad_config_reader.h); then the pictures: menu ad 0 first,
//    which gates the others (fetched side by side once it has arrived), and the more-games pictures
//    strictly one after another, an address that repeats taking the picture already fetched.
// Mini-game videos named by the common file are made present as files in the data folder, side by
// side (video_file_cache.h); MiniGameAdsDownloadedIndexList lists them in completion order.
//
// A read that stops at a bad element keeps what it applied (IsXmlDataLoaded then stays false for
// the common file) and logs one warning naming the file, element and attribute. Failed fetches are
// logged at information level; nothing reaches the player.
//
// Values: Common, MenuAds and Images stand for fields of AdManager and AllAdsHandler (each field
// keeps that name); the consumers read them here through Instance. Game_Category and
// Game_Resolution stand for the ad manager's scene values. Callbacks reach the consumers.
#pragma once

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/script/script_statics.h"
#include "game/config/common_config.h"
#include "game/config/config_callbacks.h"
#include "game/config/data_handler.h"
#include "game/config/game_category.h"
#include "game/config/menu_ad_config.h"
#include "game/config/promotion_images.h"

namespace kickramp {

class XMLLoadHandler : public kr::Component {
 public:
  // The one instance, set when it is created.
  KR_INSTANCE_SLOT(XMLLoadHandler, Instance, {.fill = kr::kAtCreate});

  bool IsXmlDataLoaded = false;  // the common file was read to its end in this run
  kr::Ref<DataHandler> DataHandlerRef;
  pugi::xml_node MainNode;        // "GameData" of the common file
  pugi::xml_node MainMenuAdNode;  // "games" of the menu-ad file
  pugi::xml_node MoreGamesNode;   // its "moregames"
  int NextMGIndex = 0;            // the next more-games entry whose picture is to be fetched

  GameCategory Game_Category = GameCategory::Driving;
  GameResolution Game_Resolution = GameResolution::LandScape;
  // Set when created: the configuration base URL + "ads2018/allcomman.xml", and + "ads2018/" + the
  // category's file.
  std::string AllCommonUrl;
  std::string MenuAdUrl;

  CommonConfig Common;
  MenuAdConfig MenuAds;
  PromotionImages Images;
  ConfigCallbacks Callbacks;

  // A section of the loaded configuration, or `fallback` (the caller's built-in values) while the
  // scene has no configuration loader. The reference is the loader's while it lives.
  template <class T>
  static T& SectionOr(T XMLLoadHandler::*section, T& fallback) {
    XMLLoadHandler* loader = Instance.Get();
    return loader ? loader->*section : fallback;
  }
  template <class T>
  static const T& SectionOr(T XMLLoadHandler::*section, const T& fallback) {
    const XMLLoadHandler* loader = Instance.Get();
    return loader ? loader->*section : fallback;
  }

  void OnCreate() override;
  void OnStart() override;

  kr::Routine LoadAllCommonXMLNew();
  kr::Routine LoadMenuAdXML();
  void ReadAllCommonXmlData();
  void ReadMenuAdXmlData();
  kr::Routine LoadMenuAd(int Index);
  kr::Routine DownloadImg(std::string url, int Index);
  kr::Routine DownloadVideo(int MiniGameAdIndex);
  bool IsFoundInList(std::string Url);
  // Another more-games entry with the same picture address whose picture is present, or -1.
  int IsFoundMGLink(int Index);

 private:
  // The menu opens at once when the welcome page was accepted, is not showing, and menu-ad slot 0
  // holds `slot0`.
  void OpenMenuIfReady(int slot0);
  bool NetworkAvailable();
  std::string DataDir() const;
  std::string AppId();

  std::shared_ptr<pugi::xml_document> menuAdDoc_;  // owns MainMenuAdNode; the common one is FinalXmlDoc
  std::shared_ptr<pugi::xml_document> commonDoc_;
};

}  // namespace kickramp
