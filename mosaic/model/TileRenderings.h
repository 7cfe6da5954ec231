#pragma once

#include <QImage>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

// The pictures tiles are made of, kept so that each parent is fitted into a
// tile square once and each look of a tile is made once: per parent (named
// by a number the model gives it for its life) the image text of its picture
// fitted into a square, and the finished tile pictures of each look, whose
// pixels the tiles of that look share. The least recently used go first
// once all together hold more than the budget.
class TileRenderings {
public:
    // How a tile of a parent looks: its square's side and the resize mode,
    // then its turn (as mosaic::SameTurn counts it) and mirroring.
    struct Look {
        uint64_t parent = 0;
        int32_t side = 0;
        int32_t mode = 0;
        int32_t rotate = 0;
        bool flip = false;
        bool flop = false;
        auto operator<=>(const Look&) const = default;
    };

    explicit TileRenderings(size_t budgetBytes) : budget_(budgetBytes) {}

    // The parent fitted into the look's square (its turn and mirroring do
    // not count), when kept.
    std::shared_ptr<const std::string> fitted(const Look& look);
    std::shared_ptr<const std::string> keepFitted(const Look& look, std::string image);
    // The finished picture of the look, when kept.
    std::optional<QImage> finished(const Look& look);
    void keepFinished(const Look& look, const QImage& picture);
    // Drops what is kept of the parent.
    void forget(uint64_t parent);
    void clear();

    size_t bytes() const { return bytes_; }

private:
    struct Key {
        bool isFinished;
        Look look;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        Key key;
        std::shared_ptr<const std::string> fitted;
        QImage finished;
        size_t bytes;
    };
    using Entries = std::list<Entry>; // the most recently used first

    static Key fittedKey(const Look& look) { return {false, {look.parent, look.side, look.mode}}; }
    Entry* find(const Key& key);
    void keep(Entry entry);
    void drop(Entries::iterator entry);

    size_t budget_;
    size_t bytes_ = 0;
    Entries recent_;
    std::map<Key, Entries::iterator> index_;
};
