/*
 * Gathers triangles into one flat vertex array and groups neighbouring runs with the same sprite,
 * order and clip into batches, each a first/count range of that array. Sorting moves the batch
 * records and leaves the vertices alone, so the ranges stay valid. A frame goes Clear, adds (with
 * SetDepth after a canvas's adds), then SortBatches.
 */
#include "app/desktop/ui_draw_list.h"

namespace app::desktop {

void UiDrawList::Clear() {
  vertices_.clear();
  batches_.clear();
}

UiBatch& UiDrawList::BatchFor(const engine::Sprite* sprite, const UiClip& clip, int order) {
  if (!batches_.empty()) {
    // Just the last batch may grow, because its vertices end the array. Sorting breaks that, so
    // nothing may be added between SortBatches and the next Clear.
    UiBatch& last = batches_.back();
    const bool sameClip = last.clipped == clip.active && (!clip.active || last.clip == clip.rect);
    if (last.sprite == sprite && last.order == order && sameClip) return last;
  }
  UiBatch batch;
  batch.sprite = sprite;
  batch.clipped = clip.active;
  batch.clip = clip.rect;
  batch.order = order;
  batch.first = static_cast<std::uint32_t>(vertices_.size());
  batches_.push_back(batch);
  return batches_.back();
}

void UiDrawList::AddQuad(const engine::Sprite* sprite, const UiClip& clip, int order,
                         const UiVertex (&v)[4]) {
  // Must precede the insert: a new batch takes the current vertex count as its first.
  UiBatch& batch = BatchFor(sprite, clip, order);
  vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  batch.count += 6;
}

void UiDrawList::AddTriangle(const engine::Sprite* sprite, const UiClip& clip, int order, const UiVertex& a,
                             const UiVertex& b, const UiVertex& c) {
  UiBatch& batch = BatchFor(sprite, clip, order);
  vertices_.insert(vertices_.end(), {a, b, c});
  batch.count += 3;
}

void UiDrawList::SetDepth(std::size_t firstVertex, float depth) {
  for (std::size_t i = firstVertex; i < vertices_.size(); ++i) vertices_[i].depth = depth;
}

void UiDrawList::SortBatches() {
  // Insertion sort: stable, in place (std::stable_sort may allocate), and the batches of a frame are
  // few and mostly in order already.
  for (std::size_t i = 1; i < batches_.size(); ++i) {
    const UiBatch moving = batches_[i];
    std::size_t j = i;
    // Strictly greater keeps equal orders in sequence: 0, 5, 0 becomes 0, 0, 5 with the earlier 0
    // still ahead.
    while (j > 0 && batches_[j - 1].order > moving.order) {
      batches_[j] = batches_[j - 1];
      --j;
    }
    batches_[j] = moving;
  }
}

}  // namespace app::desktop
