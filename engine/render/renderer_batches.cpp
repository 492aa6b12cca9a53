// Static batches: static renderers that share a material drawn from one merged buffer, rebuilt when
// a member moves or goes, extended when new static pieces arrive, re-baked a few a frame when the
// quality level changes their level of detail.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "engine/render/bounds.h"

#include "engine/render/internal/renderer_impl.h"

namespace kr {

namespace {

// Main-thread time a frame spends re-baking static batches after a quality change; a batch once
// begun is finished.
constexpr int kRebakeBudgetMicroseconds = 2000;

}  // namespace

void Renderer::Impl::CheckStatics() {
  const int lod = LodForQuality(quality ? quality->GetQualityLevel() : 3);
  if (lod != batchLod) {
    // A quality change while a scene runs (the player or a script sets another level)
    // re-bakes the batches a few a frame rather than all in one frame.
    batchLod = lod;
    rebakeNext = batches.empty() ? SIZE_MAX : 0;
  }
  for (MeshRenderer* r : renderers) {
    if (!r->IsStatic()) continue;
    const unsigned long long tv = r->GetObject().TransformVersion();
    if (r->batch_ >= 0) {
      if (r->version_ != r->batched_version_ || tv != r->batched_transform_) {
        // A static piece that moved or changed no longer matches its baked copy.
        r->left_batch_ = true;
        staticsDirty = true;
      }
    } else if (!r->left_batch_) {
      staticsNew = true;
    }
  }
}

void Renderer::Impl::FreeBatches() {
  for (Batch& b : batches) Free(b.gpu);
  batches.clear();
}

void Renderer::Impl::RebuildStatics() {
  FreeBatches();
  rebakeNext = SIZE_MAX;
  batchLod = LodForQuality(quality ? quality->GetQualityLevel() : 3);
  for (MeshRenderer* r : renderers) r->batch_ = -1;
  BatchNewStatics();
}

void Renderer::Impl::RebakeSome() {
  if (rebakeNext >= batches.size()) {
    rebakeNext = SIZE_MAX;
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  do {
    Batch& b = batches[rebakeNext++];
    // Batches made since the change (a new scene's, pieces added at start) are at it already.
    if (b.lod == batchLod) continue;
    b.lod = batchLod;
    MeshData merged;
    for (std::size_t i = 0; i < b.members.size(); ++i) {
      MeshRenderer* r = b.members[i];
      b.ranges[i] = AppendTransformed(merged, AtLod(MeshOf(*r), batchLod).Data(), r->GetObject().LocalToWorld());
    }
    Free(b.gpu);
    b.gpu = Upload(merged);
  } while (rebakeNext < batches.size() &&
           std::chrono::steady_clock::now() - start < std::chrono::microseconds(kRebakeBudgetMicroseconds));
}

void Renderer::Impl::BatchNewStatics() {
  // Pieces a scene adds once it runs (a vehicle, scenery placed at start) get batches of their own,
  // so the first frames of a level do not bake the whole course again.
  std::map<Material, std::vector<MeshRenderer*>> groups;
  for (MeshRenderer* r : renderers)
    if (r->IsStatic() && !r->left_batch_ && r->batch_ < 0) groups[r->GetMaterial()].push_back(r);
  // Batches of small pieces first and of large ones (ground, hills) last: drawn after what stands
  // on them, most of their pixels fail the depth test before they are shaded.
  std::vector<std::pair<float, std::map<Material, std::vector<MeshRenderer*>>::iterator>> order;
  for (auto it = groups.begin(); it != groups.end(); ++it) {
    float sum = 0;
    for (MeshRenderer* r : it->second) {
      const CachedMesh& m = AtLod(MeshOf(*r), batchLod);
      sum += TransformBounds(m.Data().boundsMin, m.Data().boundsMax, r->GetObject().LocalToWorld()).radius;
    }
    order.push_back({sum / float(it->second.size()), it});
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [size, group] : order) {
    const Material& material = group->first;
    std::vector<MeshRenderer*>& members = group->second;
    std::vector<Vec3> centres;
    centres.reserve(members.size());
    for (MeshRenderer* r : members) {
      const CachedMesh& m = MeshOf(*r);
      centres.push_back(TransformBounds(m.Data().boundsMin, m.Data().boundsMax, r->GetObject().LocalToWorld()).centre);
    }
    Batch b;
    b.material = material;
    b.lod = batchLod;
    MeshData merged;
    const int index = int(batches.size());
    for (std::size_t i : SpatialOrder(centres)) {
      MeshRenderer* r = members[i];
      const CachedMesh& m = AtLod(MeshOf(*r), batchLod);
      b.ranges.push_back(AppendTransformed(merged, m.Data(), r->GetObject().LocalToWorld()));
      b.members.push_back(r);
      r->batch_ = index;
      r->batched_version_ = r->version_;
      r->batched_transform_ = r->GetObject().TransformVersion();
    }
    b.gpu = Upload(merged);
    batches.push_back(std::move(b));
  }
  staticsDirty = false;
  staticsNew = false;
}

}  // namespace kr
