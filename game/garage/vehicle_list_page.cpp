/*
 * Turns the loaded vehicle list into the parallel lists that the menu pages index by position.
 * OnCreate loads it once and runs Fill for each linked page; both may be linked. Fill builds
 * hidden objects from the authored first ones, so nothing it makes is visible until a page
 * activates it.
 */
#include "game/garage/vehicle_list_page.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/content_list.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "game/garage/car_selection.h"
#include "game/garage/vehicle_selection.h"
#include "game/vehicle/vehicle_display.h"
#include "game/vehicle/vehicle_list.h"

namespace kickramp {

KR_REGISTER_COMPONENT(VehicleListPage) {
  KR_FIELDS(selection, carousel);
}

// Figures are rounded to the nearest whole number, and the four ratings are multiplied by 100
// first: a speed of 0.854 prints as 85.
std::string VehicleSpecText(const VehicleEntry& e) {
  auto whole = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  const VehicleStats s = e.Stats();
  return e.description + "\n" + whole(e.topSpeed) + " km/h   " + whole(e.engineTorque) + " N m   " + whole(e.mass) +
         " kg\nspeed " + whole(s.speed * 100) + "  acceleration " + whole(s.acceleration * 100) + "  brake " +
         whole(s.brake * 100) + "  handling " + whole(s.handling * 100);
}

namespace {

// Makes the page's lists from `vehicles`, using the authored first entries as prototypes.
void Fill(kr::Engine& e, const std::vector<const VehicleEntry*>& vehicles, std::vector<kr::Ref<kr::Object>>& models,
          std::vector<kr::Ref<kr::Object>>& names, std::vector<kr::Ref<kr::Object>>& specs, std::vector<int>& prices) {
  // Taken before the lists are cleared, because the loop below still copies pose, parent and look
  // from them.
  kr::Object* model0 = models.empty() ? nullptr : models[0].Get();
  kr::Object* name0 = names.empty() ? nullptr : names[0].Get();
  kr::Object* spec0 = specs.empty() ? nullptr : specs[0].Get();
  // Remembers each authored object, since clearing the lists drops the refs needed to destroy them
  // at the end. Empty refs are skipped.
  std::vector<kr::Object*> authored;
  for (auto* l : {&models, &names, &specs})
    for (auto& r : *l)
      if (r) authored.push_back(r.Get());
  models.clear();
  names.clear();
  specs.clear();
  prices.clear();
  for (const VehicleEntry* v : vehicles) {
    // Without an authored model that has a parent, no models are made, yet names, panels and
    // prices are still filled.
    if (model0 && model0->Parent()) {
      kr::Object* m = BuildVehicleDisplay(e, *v, *model0->Parent());
      m->SetLocalPosition(model0->LocalPosition());
      m->SetLocalRotation(model0->LocalRotation());
      m->SetLocalScale(model0->LocalScale());
      m->SetActive(false);
      models.emplace_back(m);
    }
    // Clones the prototype in place under the same parent. A missing prototype leaves its list
    // empty, and a clone without a Text component keeps its authored content.
    auto label = [&](kr::Object* proto, const std::string& text, std::vector<kr::Ref<kr::Object>>& out) {
      if (!proto || !proto->Parent()) return;
      kr::Object* c = e.Clone(*proto, proto->Position(), proto->Rotation(), proto->Parent());
      c->SetName(v->name);
      if (auto* t = c->GetComponent<kr::Text>()) t->SetText(text);
      c->SetActive(false);
      out.emplace_back(c);
    };
    label(name0, v->name, names);
    label(spec0, VehicleSpecText(*v), specs);
    // The menu pages charge sessionPrice, while the showroom takes price from the same entry.
    prices.push_back(v->sessionPrice);
  }
  // Comes last because every model and clone above reads its prototype.
  for (kr::Object* o : authored) e.Destroy(o);
}

}  // namespace

void VehicleListPage::OnCreate() {
  VehicleList list;
  if (!kr::LoadContentListFor(GetEngine(), &LoadVehicleList, list, "VehicleListPage",
                              "the page keeps the vehicles its scene gives it"))
    return;
  if (VehicleSelection* page = selection.Get()) {
    std::vector<const VehicleEntry*> all;
    // These pointers refer into the local list, so they hold only until OnCreate returns; Fill
    // stores none of them.
    for (const auto& v : list.vehicles) all.push_back(&v);
    Fill(GetEngine(), all, page->allCars, page->carNames, page->carSpecifications, page->carsPrice);
  }
  if (CarSelection* page = carousel.Get())
    Fill(GetEngine(), list.Carousel(), page->AllDinos, page->Carnames, page->AllSpecs, page->carPrices);
}

}  // namespace kickramp
