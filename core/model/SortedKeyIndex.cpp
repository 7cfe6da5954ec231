#include "core/model/SortedKeyIndex.h"

#include "core/model/StoreKey.h"

#include <algorithm>

using storekey::compareKeys;

SortedKeyIndex::Probe SortedKeyIndex::find(std::string_view key) const {
    // First block whose last key is not below the key.
    size_t lo = 0, hi = blocks_.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (compareKeys(lastKeyOf(mid), key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == blocks_.size())
        return {size_, false};
    const std::vector<int32_t>& block = blocks_[lo];
    auto it = std::partition_point(block.begin(), block.end(),
                                   [&](int32_t row) { return compareKeys(keyOfRow(row), key) < 0; });
    // The block's last key is not below the key, so `it` is inside the block.
    return {blockStart_[lo] + static_cast<int32_t>(it - block.begin()), compareKeys(keyOfRow(*it), key) == 0};
}

size_t SortedKeyIndex::blockOf(int32_t position) const {
    auto it = std::upper_bound(blockStart_.begin(), blockStart_.end(), position);
    return static_cast<size_t>(it - blockStart_.begin()) - 1;
}

int32_t SortedKeyIndex::rowAt(int32_t position) const {
    size_t block = blockOf(position);
    return blocks_[block][static_cast<size_t>(position - blockStart_[block])];
}

void SortedKeyIndex::insert(int32_t position, int32_t row, std::string key) {
    if (static_cast<size_t>(row) >= keyOfRow_.size())
        keyOfRow_.resize(static_cast<size_t>(row) + 1);
    keyOfRow_[static_cast<size_t>(row)] = std::move(key);
    if (blocks_.empty()) {
        blocks_.emplace_back().reserve(MaxBlock + 1);
        blockStart_.push_back(0);
    }
    size_t block = position == size_ ? blocks_.size() - 1 : blockOf(position);
    std::vector<int32_t>& rows = blocks_[block];
    rows.insert(rows.begin() + (position - blockStart_[block]), row);
    for (size_t later = block + 1; later < blockStart_.size(); ++later)
        ++blockStart_[later];
    ++size_;
    if (rows.size() > MaxBlock) {
        const size_t half = rows.size() / 2;
        std::vector<int32_t> upper;
        upper.reserve(MaxBlock + 1);
        upper.assign(rows.begin() + static_cast<std::ptrdiff_t>(half), rows.end());
        rows.resize(half);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(upper));
        blockStart_.insert(blockStart_.begin() + static_cast<std::ptrdiff_t>(block) + 1,
                           blockStart_[block] + static_cast<int32_t>(half));
    }
}

int32_t SortedKeyIndex::erase(int32_t position) {
    size_t block = blockOf(position);
    std::vector<int32_t>& rows = blocks_[block];
    auto it = rows.begin() + (position - blockStart_[block]);
    int32_t row = *it;
    rows.erase(it);
    for (size_t later = block + 1; later < blockStart_.size(); ++later)
        --blockStart_[later];
    if (rows.empty()) {
        removeBlock(block);
    } else if (rows.size() < MaxBlock / 4 && block + 1 < blocks_.size() &&
               rows.size() + blocks_[block + 1].size() <= MaxBlock) {
        // Keep blocks from thinning out after many deletions.
        rows.insert(rows.end(), blocks_[block + 1].begin(), blocks_[block + 1].end());
        removeBlock(block + 1);
    }
    --size_;
    std::string().swap(keyOfRow_[static_cast<size_t>(row)]);
    return row;
}

void SortedKeyIndex::removeBlock(size_t block) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
    blockStart_.erase(blockStart_.begin() + static_cast<std::ptrdiff_t>(block));
}

void SortedKeyIndex::clear() {
    blocks_.clear();
    blockStart_.clear();
    keyOfRow_.clear();
    size_ = 0;
}
