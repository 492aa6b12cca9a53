// The types here count as the game's, as if the game library registered them.
#define KR_COMPONENT_ORIGIN "game"

#include "engine/core/placement_check.h"

#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "test_world.h"

namespace kr {
namespace {

struct Lamp : Component {
  Ref<Object> bulb;
};
// Mixes a required single reference and a required list with two fields that may stay unset, so
// the report has to tell them apart.
struct Switchboard : Component {
  Ref<Lamp> lamp;
  std::vector<Ref<Object>> wires;
  // Not required, but the template it names counts as reached, along with the types placed in it.
  AssetRef popup;
  std::string note;  // optional
};
// A required event is set by a wired call.
struct Bell : Component {
  EventList onRing;
  void Ring() {}
};
// One empty type for each way of being placed or not: through a popup field, through a template
// nested in a scene, through a declared Instantiates, nowhere at all, and by name in the caller's
// list.
struct PopupPart : Component {};
struct NestedPart : Component {};
struct Spawner : Component {};
struct SpawnedPart : Component {};
struct UnreachedPart : Component {};
struct ScriptOnlyPart : Component {};

KR_REGISTER_COMPONENT_AS(Lamp, "PlaceLamp") { KR_FIELD(bulb).Required(); }
KR_REGISTER_COMPONENT_AS(Switchboard, "PlaceSwitchboard") {
  KR_FIELD(lamp).Required();
  KR_FIELD(wires).Required();
  KR_FIELD(popup);
  KR_FIELD(note);
}
KR_REGISTER_COMPONENT_AS(Bell, "PlaceBell") {
  KR_FIELD(onRing).Required();
  KR_OP(Ring);
}
KR_REGISTER_COMPONENT_AS(PopupPart, "PlacePopupPart") {}
KR_REGISTER_COMPONENT_AS(NestedPart, "PlaceNestedPart") {}
// No field of Spawner names the template, so this declaration is the only link from the scene to
// SpawnedPart.
KR_REGISTER_COMPONENT_AS(Spawner, "PlaceSpawner") { t.Instantiates({"templates/spawned.json"}); }
KR_REGISTER_COMPONENT_AS(SpawnedPart, "PlaceSpawnedPart") {}
KR_REGISTER_COMPONENT_AS(UnreachedPart, "PlaceUnreachedPart") {}
KR_REGISTER_COMPONENT_AS(ScriptOnlyPart, "PlaceScriptOnlyPart") {}

// A broken fixture: one type placed nowhere a player gets to, one only in a template nothing
// instantiates, required references and a required event left unset in a scene and in a template.
void WriteFixture(test::TestWorld& w) {
  w.Write("scenes/scenes.json", R"({ "scenes": [ { "name": "Main", "file": "scenes/main.json" } ] })");
  // Board leaves out lamp, which is the one unset required field in this scene. The path "."
  // stands for the component's own object, so the bulb and the bell's target are both set.
  w.Write("scenes/main.json", R"({ "objects": [
    { "name": "Room", "children": [
      { "name": "Lamp", "components": [ { "type": "PlaceLamp", "bulb": "." } ] },
      { "name": "Board", "components": [
        { "type": "PlaceSwitchboard", "wires": ["/Room/Lamp", "/Room"], "popup": "templates/popup.json" } ] },
      { "name": "Bell", "components": [ { "type": "PlaceBell", "onRing": [ { "target": ".", "op": "Ring" } ] } ] },
      { "template": "templates/nested.json" },
      { "name": "Factory", "components": [ { "type": "PlaceSpawner" } ] } ] } ] })");
  // Reached through Board's popup field. Spare sets lamp to its parent, which has a PlaceLamp, but
  // gives an empty wires list, and an empty list counts as unset; Quiet has a bell with no onRing.
  w.Write("templates/popup.json", R"({ "object": { "name": "Popup",
    "components": [ { "type": "PlacePopupPart" }, { "type": "PlaceLamp", "bulb": "." } ],
    "children": [ { "name": "Spare", "components": [ { "type": "PlaceSwitchboard", "lamp": "..", "wires": [] } ] },
                  { "name": "Quiet", "components": [ { "type": "PlaceBell" } ] } ] } })");
  w.Write("templates/nested.json", R"({ "object": { "name": "Nested", "components": [ { "type": "PlaceNestedPart" } ] } })");
  w.Write("templates/spawned.json", R"({ "object": { "name": "Spawned", "components": [ { "type": "PlaceSpawnedPart" } ] } })");
  // Nothing in the fixture refers to this template, so its type counts as unplaced unless a caller
  // passes the path in.
  w.Write("templates/unreached.json", R"({ "object": { "name": "U", "components": [ { "type": "PlaceUnreachedPart" } ] } })");
}

TEST(PlacementCheck, NamesUnplacedTypesAndUnsetRequiredFields) {
  test::TestWorld w;
  WriteFixture(w);
  PlacementReport r = CheckPlacement(w.E(), {"PlaceScriptOnlyPart"});

  // Only this file's types are the game's in this test binary.
  std::vector<std::string> unplaced;
  for (auto& t : r.unplacedTypes)
    if (t.rfind("Place", 0) == 0) unplaced.push_back(t);
  // PlaceScriptOnlyPart is in no scene or template either; it stays out of the report because its
  // name was passed to CheckPlacement.
  EXPECT_EQ(unplaced, std::vector<std::string>{"PlaceUnreachedPart"});

  std::vector<std::string> unset;
  for (auto& e : r.unsetReferences) unset.push_back(e.Describe());
  // The order is compared too: the scene's entry comes before those of the template it leads to.
  EXPECT_EQ(unset, (std::vector<std::string>{
                       "scenes/main.json: object /Room/Board: field PlaceSwitchboard.lamp: required field is not set",
                       "templates/popup.json: object /Popup/Spare: field PlaceSwitchboard.wires: required field is not set",
                       "templates/popup.json: object /Popup/Quiet: field PlaceBell.onRing: required field is not set",
                   }));
}

TEST(PlacementCheck, TemplatesFromTheGamesOwnListsCountAsMet) {
  test::TestWorld w;
  WriteFixture(w);
  // The third argument adds templates that count as reached, so the type inside this one is no
  // longer reported.
  PlacementReport r = CheckPlacement(w.E(), {}, {"templates/unreached.json"});
  for (auto& t : r.unplacedTypes) EXPECT_NE(t, "PlaceUnreachedPart");
}

TEST(PlacementCheck, AReferenceThatResolvesToNothingIsUnset) {
  test::TestWorld w;
  WriteFixture(w);
  // A list with an element that is not set is as good as an unset list.
  w.Write("scenes/main.json", R"({ "objects": [
    { "name": "Lamp", "components": [ { "type": "PlaceLamp" } ] },
    { "name": "Board", "components": [ { "type": "PlaceSwitchboard", "lamp": "/Lamp", "wires": ["/Lamp", null] } ] } ] })");
  // The new scene no longer names the popup template, so the unset fields in that file are not
  // expected below.
  PlacementReport r = CheckPlacement(w.E(), {});
  std::vector<std::string> unset;
  for (auto& e : r.unsetReferences) unset.push_back(e.objectPath + " " + e.field);
  // The first element of wires resolves and the second is null, which is enough to report the
  // whole field.
  EXPECT_EQ(unset, (std::vector<std::string>{"/Lamp PlaceLamp.bulb", "/Board PlaceSwitchboard.wires"}));
}

}  // namespace
}  // namespace kr
