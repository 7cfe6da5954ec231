/*
 * Keeps pictures in a list ordered by last use, with a map from each key to its place in the list.
 * A lookup moves its entry to the front, and keep drops entries from the back until the new one
 * fits. Fitted texts and finished pictures share one budget, and bytes_ is the sum over the list.
 */
#include "mosaic/model/TileRenderings.h"

TileRenderings::Entry* TileRenderings::find(const Key& key) {
    const auto found = index_.find(key);
    if (found == index_.end())
        return nullptr;
    // Splicing relinks the node without moving it, so the iterators in index_ stay valid.
    recent_.splice(recent_.begin(), recent_, found->second);
    return &*found->second;
}

void TileRenderings::keep(Entry entry) {
    // The old entry goes first, so its bytes are not counted against the new one.
    if (const auto found = index_.find(entry.key); found != index_.end())
        drop(found->second);
    // What alone is larger than the budget is not kept at all.
    if (entry.bytes > budget_)
        return;
    while (!recent_.empty() && bytes_ + entry.bytes > budget_)
        drop(std::prev(recent_.end()));
    bytes_ += entry.bytes;
    const Key key = entry.key;
    recent_.push_front(std::move(entry));
    index_[key] = recent_.begin();
}

void TileRenderings::drop(Entries::iterator entry) {
    bytes_ -= entry->bytes;
    index_.erase(entry->key);
    // Comes last, since the lines above still read the entry.
    recent_.erase(entry);
}

std::shared_ptr<const std::string> TileRenderings::fitted(const Look& look) {
    const Entry* entry = find(fittedKey(look));
    return entry ? entry->fitted : nullptr;
}

std::shared_ptr<const std::string> TileRenderings::keepFitted(const Look& look, std::string image) {
    auto text = std::make_shared<const std::string>(std::move(image));
    keep({fittedKey(look), text, {}, text->size()});
    // The caller gets the text even when it was too large to be kept.
    return text;
}

std::optional<QImage> TileRenderings::finished(const Look& look) {
    const Entry* entry = find({true, look});
    if (!entry)
        return std::nullopt;
    return entry->finished;
}

void TileRenderings::keepFinished(const Look& look, const QImage& picture) {
    keep({{true, look}, nullptr, picture, static_cast<size_t>(picture.sizeInBytes())});
}

void TileRenderings::forget(uint64_t parent) {
    for (auto entry = recent_.begin(); entry != recent_.end();) {
        const auto next = std::next(entry);
        if (entry->key.look.parent == parent)
            drop(entry);
        entry = next;
    }
}

void TileRenderings::clear() {
    recent_.clear();
    index_.clear();
    bytes_ = 0;
}
