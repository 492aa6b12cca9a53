// AdManager, page events: what each page type schedules and writes, the menu-ad rule with its
// once-per-run flags, the current menu ad stepping over missing pictures, the rate and share
// prompts of the level-complete event, and a page reporting an event with no ad manager about.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ad_manager_world.h"

namespace kickramp {
namespace {

using test::AdManagerWorld;
using Page = AdManager::PageType;

// An ad manager of a later launch, started, without the wrapper: what a rule asks of the networks
// is seen in its scheduled calls.
struct PageWorld {
  // The stored values go in before the manager starts, which makes this launch number 2 and keeps
  // the first-launch delay out of the way. Cancelling the calls that starting up scheduled means
  // that a later IsInvoking answers for the page event alone.
  PageWorld() {
    keys::SessionCount.Set(w.P(), 1);
    keys::IsGotWelcomeGift.Set(w.P(), true);
    m = w.AddAdObject(false);
    w.Frames(1);
    m->CancelAllInvokes();
  }
  AdManagerWorld w;
  AdManager* m = nullptr;
};

// One page event and what it should leave behind. showAd and requestAd mean that the call is
// scheduled, not that it has run, and marker is the preference key set to 1.
struct PageCase {
  Page page;
  int level;
  std::optional<std::array<int, 6>> adInPages;  // none: the built-in {1, 0, 0, 4, 0, 6}
  bool showAd;
  bool requestAd;
  const char* marker;  // "" when none
};

// The same page is run with different settings to show what decides: level selection schedules no
// interstitial with the built-in list but does with every entry on, and a game start stops
// requesting an ad when only the first entry is set. Markers depend on the level too: levels 3 and
// 9 get a key of their own, such as "3_Start", while 10 and 12 share "FailEvent" and "StartEvent".
TEST(AdManagerPages, EachPageSchedulesItsInterstitialAndWritesItsMarker) {
  const std::array<int, 6> allOn{1, 2, 3, 4, 5, 6};
  const PageCase cases[] = {
      {Page::Menu, 2, std::nullopt, false, false, "MenuEvent"},
      {Page::LvlSelection, 2, std::nullopt, false, false, "LevelSelectionEvent"},
      {Page::LvlSelection, 2, allOn, true, false, "LevelSelectionEvent"},
      {Page::Upgrade, 2, allOn, true, false, "UpgradeEvent"},
      {Page::InGame, 3, std::nullopt, false, true, "3_Start"},
      {Page::InGame, 12, std::nullopt, false, true, "StartEvent"},
      {Page::InGame, 3, std::array<int, 6>{1, 0, 0, 0, 0, 0}, false, false, "3_Start"},
      {Page::LC, 3, std::nullopt, true, false, ""},
      {Page::LF, 3, std::nullopt, true, false, ""},
      {Page::PreLF, 3, std::nullopt, false, false, ""},
      {Page::PreLF, 3, allOn, true, false, ""},
      {Page::LCPage, 9, std::nullopt, false, false, "9_Complete"},
      {Page::LFPage, 10, std::nullopt, false, false, "FailEvent"},
      {Page::Requestad, 1, allOn, false, false, ""},
      {Page::PLFToLF, 1, allOn, false, false, ""},
      {Page::PLFToGame, 1, allOn, false, false, ""},
      {Page::PauseReset, 1, allOn, false, false, ""},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE("page " + std::to_string(static_cast<int>(c.page)) + ", level " + std::to_string(c.level));
    PageWorld pw;
    if (c.adInPages) pw.m->Config().AdInPages = *c.adInPages;
    // Counted after start-up, which writes keys of its own, so that a difference can only come
    // from the event.
    const std::size_t keysBefore = pw.w.P().Keys().size();
    pw.m->RunActions(c.page, c.level, 0);
    // No frame runs between the event and these checks, so a scheduled call is still pending here.
    EXPECT_EQ(pw.m->IsInvoking(&AdManager::ShowAd), c.showAd);
    EXPECT_EQ(pw.m->IsInvoking(&AdManager::RequestAd), c.requestAd);
    if (*c.marker) {
      EXPECT_EQ(pw.w.P().GetInt(c.marker, 0), 1);
    } else {
      EXPECT_EQ(pw.w.P().Keys().size(), keysBefore) << "no marker";
    }
  }
}

// LastAdShownTime is negative until a turn is spent, so its sign shows whether ShowAd has run: not
// yet at 1.9 s, but by 2.1 s with a delay of 2 s.
TEST(AdManagerPages, AScheduledInterstitialWaitsForItsPageDelay) {
  PageWorld pw;
  pw.m->Config().LcAdDelay = 2;
  pw.m->Config().RotationAdsList = {1};
  pw.m->RunActions(Page::LC, 3, 0);
  pw.w.Seconds(1.9);
  EXPECT_LT(pw.m->Config().LastAdShownTime, 0);
  pw.w.Seconds(0.2);
  EXPECT_GT(pw.m->Config().LastAdShownTime, 0) << "the turn was taken 2 s after the event";
}

// slot is the page's index in MenuAdInPages, and opened is how many times the picture should open
// over the given number of events.
struct MenuAdCase {
  const char* name;
  Page page;
  int slot;
  int onlyOnce;  // IsMenuAdOnlyOnce
  int events;
  int opened;
};

// IsMenuAdOnlyOnce governs the menu, level selection and upgrade pages. Level complete and level
// failed open the picture once even when it is 0, so three events there still give one opening.
TEST(AdManagerMenuAds, TheRuleShowsThePictureOncePerPageUnlessToldOtherwise) {
  const MenuAdCase cases[] = {
      {"menu, once", Page::Menu, 0, 1, 3, 1},
      {"menu, every time", Page::Menu, 0, 0, 3, 3},
      {"level selection, every time", Page::LvlSelection, 1, 0, 2, 2},
      {"upgrade, once", Page::Upgrade, 2, 1, 2, 1},
      {"level complete, always once", Page::LCPage, 3, 0, 3, 1},
      {"level failed, always once", Page::LFPage, 4, 0, 3, 1},
  };
  for (const MenuAdCase& c : cases) {
    SCOPED_TRACE(c.name);
    PageWorld pw;
    AdManager& m = *pw.m;
    std::vector<kr::TexturePtr> opened;
    m.Hooks.OpenMenuAd = [&](const kr::TexturePtr& p) { opened.push_back(p); };
    const kr::TexturePtr picture = std::make_shared<kr::Texture>(4, 4);
    m.Images().MenuAdTextures = {picture};
    // All slots are cleared before the one under test is set, so an opening can only come from
    // that page's own slot.
    m.Config().MenuAdInPages = {0, 0, 0, 0, 0};
    m.Config().MenuAdInPages[c.slot] = 1;
    m.Config().IsMenuAdOnlyOnce = c.onlyOnce;
    // This event opens nothing and must not use up the once-per-run flag either: the "once" cases
    // still expect an opening from the events that follow.
    m.RunActions(c.page, 1, 0);
    EXPECT_TRUE(opened.empty()) << "no current menu ad yet (-1)";
    m.SetCurrentMenuAdIndex();
    for (int i = 0; i < c.events; ++i) m.RunActions(c.page, 1, 0);
    EXPECT_EQ(static_cast<int>(opened.size()), c.opened);
    if (!opened.empty()) {
      EXPECT_EQ(opened[0], picture);
    }
    // The slot is the page's own: the menu's slot does not open it elsewhere.
    if (c.page != Page::Menu) {
      m.RunActions(Page::Menu, 1, 0);
      EXPECT_EQ(static_cast<int>(opened.size()), c.opened);
    }
  }
}

// From -1 the index goes to 0, steps over the gap at 1 to 2, then over the gap at 3 and round to 0
// again. With no picture at all the search ends and leaves the index as it was.
TEST(AdManagerMenuAds, TheCurrentMenuAdStepsCyclicallyOverPresentPictures) {
  PageWorld pw;
  AdManager& m = *pw.m;
  const kr::TexturePtr a = std::make_shared<kr::Texture>(1, 1), c = std::make_shared<kr::Texture>(1, 1);
  m.Images().MenuAdTextures = {nullptr, nullptr};
  m.SetCurrentMenuAdIndex();
  EXPECT_EQ(m.CurrentMenuAdIndex, -1) << "no picture present: unchanged";
  m.Images().MenuAdTextures = {a, nullptr, c, nullptr};
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    m.SetCurrentMenuAdIndex();
    seen.push_back(m.CurrentMenuAdIndex);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 2, 0, 2}));
  // A missing picture at the current index is skipped by the rule.
  std::vector<kr::TexturePtr> opened;
  m.Hooks.OpenMenuAd = [&](const kr::TexturePtr& p) { opened.push_back(p); };
  // The index still stands on 2. The rule opens nothing for a missing picture there and does not
  // move on to the one present at 0.
  m.Images().MenuAdTextures[2] = nullptr;
  m.RunActions(Page::Menu, 1, 0);
  EXPECT_TRUE(opened.empty());
}

// Level 3 is in both lists, so the other conditions decide. The rate prompt comes first if review
// is on and the player has not rated; otherwise the share prompt takes its place. In the offline
// case neither opens. At most one prompt is raised per event.
TEST(AdManagerPrompts, LevelCompleteRaisesTheShareOrTheRatePromptAfterASecond) {
  struct Case {
    int appReview;
    bool rated;
    bool online;
    int rates, shares;
  };
  const Case cases[] = {
      {0, false, true, 0, 1},  // in both lists, review off: the share prompt only
      {1, false, true, 1, 0},
      {1, true, true, 0, 1},
      {1, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("review " + std::to_string(c.appReview) + (c.rated ? ", rated" : "") + (c.online ? "" : ", offline"));
    PageWorld pw;
    AdManager& m = *pw.m;
    int rates = 0, shares = 0;
    m.Hooks.OpenRatePopUp = [&] { ++rates; };
    m.Hooks.OpenSharePopUp = [&] { ++shares; };
    m.Config().RatingPopInLevels = {2, 3};
    m.Config().SharingPopInLevels = {3};
    m.Config().IsAppReviewOn = c.appReview;
    keys::IsRated.Set(pw.w.P(), c.rated);
    if (!c.online) pw.w.N().SetReachabilityOverride(kr::Reachability::None);
    m.RunActions(Page::LC, 3, 0);
    // The prompt is due 1 s after the event: nothing at 0.9 s, open by 1.1 s.
    pw.w.Seconds(0.9);
    EXPECT_EQ(rates + shares, 0);
    pw.w.Seconds(0.2);
    EXPECT_EQ(rates, c.rates);
    EXPECT_EQ(shares, c.shares);
  }
}

// Level 5 is not in the list, so the callback runs inside the call and nothing is stored. Level 4
// is, so the callback is kept until RatePopupCheckDone runs it and drops it, which is why the
// second call changes nothing.
TEST(AdManagerPrompts, TheRateCallbackRunsAtOnceWhenNoPromptIsDueElseWhenThePromptCloses) {
  PageWorld pw;
  AdManager& m = *pw.m;
  int done = 0, rates = 0;
  m.Hooks.OpenRatePopUp = [&] { ++rates; };
  m.Config().RatingPopInLevels = {4};
  m.ShowRatePopWithCallback(5, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(m.RateSuccessEvent);

  m.ShowRatePopWithCallback(4, [&] { ++done; });
  pw.w.Seconds(1.1);
  EXPECT_EQ(rates, 1);
  EXPECT_EQ(done, 1) << "waits for the prompt";
  m.RatePopupCheckDone();
  m.RatePopupCheckDone();
  EXPECT_EQ(done, 2) << "once";
}

// The canvas has five children, of which the last three are not counted as pop-ups, leaving the
// rate and share prompts. Child order therefore matters: a pop-up placed among the last three
// would be missed.
TEST(AdManagerPopups, ClosingEveryPopUpClosesTheRatePromptProperlyToo) {
  AdManagerWorld w;
  kr::Object* canvas = w.E().CreateObject("Canvas");
  kr::Object* rate = w.E().CreateObject("RatePop", canvas);
  kr::Object* share = w.E().CreateObject("SharePop", canvas);
  for (const char* other : {"Toast", "Blocker", "Overlay"}) w.E().CreateObject(other, canvas);
  share->SetActive(false);
  kr::Object* o = w.E().CreateObject("AdObject");
  // Kept inactive while the component is added, so that Canvasobj is set before the manager starts
  // and collects its pop-ups.
  o->SetActive(false);
  auto* m = o->AddComponent<AdManager>();
  m->Canvasobj = canvas;
  o->SetActive(true);
  w.Frames(1);
  ASSERT_EQ(m->Allpopups.size(), 2u) << "all but the last three children";
  int rateClosed = 0;
  // Tells the manager which of the collected pop-ups is the rate prompt, the one that must also be
  // closed through its own hook.
  m->Hooks.RatePopUpObject = [&] { return rate; };
  m->Hooks.CloseRatePopUp = [&] { ++rateClosed; };
  EXPECT_TRUE(AdManager::Checkanyactivepopupmethod());
  AdManager::CloseAllactivepopups();
  EXPECT_FALSE(rate->ActiveSelf());
  EXPECT_FALSE(AdManager::Checkanyactivepopupmethod());
  AdManager::CloseAllactivepopups();
  EXPECT_EQ(rateClosed, 2) << "the rate prompt's Close runs whether or not it was showing";
}

TEST(AdManagerAbsent, APageEventWithoutAnAdManagerDoesNothing) {
  AdManagerWorld w;
  AdManager* m = w.AddAdObject(false);
  w.Frames(1);
  w.E().Destroy(&m->GetObject());
  // The frame lets the destruction take effect before the instance is checked.
  w.Frames(1);
  ASSERT_EQ(AdManager::instance.Get(), nullptr);
  // What every page does: check the instance first.
  const auto report = [](Page page, int level) {
    if (AdManager* ads = AdManager::instance.Get()) ads->RunActions(page, level, 0);
  };
  const std::size_t keys = w.P().Keys().size();
  report(Page::Menu, 1);
  report(Page::InGame, 2);
  // Gives anything the events might have scheduled time to run before the keys are counted again.
  w.Seconds(1);
  EXPECT_EQ(w.P().Keys().size(), keys) << "no marker written";
  // Both static calls must cope with having no instance: the check answers false and the close
  // returns without doing anything.
  EXPECT_FALSE(AdManager::Checkanyactivepopupmethod());
  AdManager::CloseAllactivepopups();
}

}  // namespace
}  // namespace kickramp
