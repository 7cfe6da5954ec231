#pragma once

#include "core/model/TightGrowth.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Sorting many keys in time linear in their number: each by eight of its
// bytes, taken after the beginning every key shares, sorted by radix; only
// keys whose eight bytes agree are left to compare whole. The order is
// storekey::compareKeys's.
namespace storekey {

// Eight bytes of the key from a byte position, big-endian, padded with
// spaces as compareKeys pads a shorter key.
inline uint64_t eightBytesFrom(std::string_view key, size_t from) {
    constexpr uint64_t Spaces = 0x2020202020202020;
    const size_t count = from < key.size() ? std::min<size_t>(8, key.size() - from) : 0;
    if (count == 0)
        return Spaces;
    const auto bigEndianAt = [&](size_t at) {
        uint64_t word;
        std::memcpy(&word, key.data() + at, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
    };
    if (count == 8)
        return bigEndianAt(from);
    // Fewer: the key's last eight bytes end with them.
    if (key.size() >= 8)
        return bigEndianAt(key.size() - 8) << (8 * (8 - count)) | Spaces >> (8 * count);
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(key[from + i]);
    return value << (8 * (8 - count)) | Spaces >> (8 * count);
}

// Sorts entries (each with a member eightBytes) by their eight bytes, which
// it leaves packed to smaller numbers that
// order and match the entries as the bytes did: each byte becomes its rank
// among the values its place takes, and the ranks of the places make one
// number in mixed radix (keys that differ in a few digits, "tile 1" to
// "tile 99999", need 18 bits so, not 40). The numbers are then sorted a
// digit at a time from the lowest, skipping digits in which all entries
// agree.
template <typename Entries>
void sortByEightBytes(Entries& entries) {
    // Which values each byte place takes (marked, not counted: a count is a
    // chain of additions to the same few counters, one waiting for
    // another). A byte's weight is its rank there times the number of ways
    // the places below it can go; a place in which all entries agree weighs
    // nothing. The eight places are gone through unrolled, in a few
    // instructions for each entry.
    const auto eachPlace = [](auto&& action) {
        [&]<size_t... Place>(std::index_sequence<Place...>) {
            (action(std::integral_constant<unsigned, Place>{}), ...);
        }(std::make_index_sequence<8>{});
    };
    const auto byteAt = [](uint64_t eightBytes, unsigned place) { return (eightBytes >> (8 * place)) & 0xFF; };
    std::array<std::array<bool, 256>, 8> seen{};
    for (const auto& entry : entries)
        eachPlace([&](auto place) { seen[place][byteAt(entry.eightBytes, place)] = true; });
    std::array<std::array<uint64_t, 256>, 8> weighted{};
    unsigned __int128 ways = 1; // at most 2^64
    for (unsigned place = 0; place < 8; ++place) {
        uint64_t rank = 0;
        for (size_t value = 0; value < 256; ++value)
            if (seen[place][value])
                weighted[place][value] = static_cast<uint64_t>(rank++ * ways);
        ways *= std::max<uint64_t>(rank, 1);
    }

    // As few digits as take the packed numbers, of at most 13 bits each.
    constexpr unsigned MostDigitBits = 13;
    const auto bits = static_cast<unsigned>(std::bit_width(static_cast<uint64_t>(ways - 1)));
    const unsigned digits = (bits + MostDigitBits - 1) / MostDigitBits;
    const unsigned digitBits = digits ? (bits + digits - 1) / digits : 0;
    const size_t digitValues = size_t{1} << digitBits;
    const auto digitOf = [&](uint64_t packed, unsigned digit) {
        return static_cast<size_t>(packed >> (digitBits * digit)) & (digitValues - 1);
    };
    std::vector<uint32_t> counts(digits * digitValues);
    for (auto& entry : entries) {
        uint64_t packed = 0;
        eachPlace([&](auto place) { packed += weighted[place][byteAt(entry.eightBytes, place)]; });
        entry.eightBytes = packed;
        for (unsigned digit = 0; digit < digits; ++digit)
            ++counts[digit * digitValues + digitOf(packed, digit)];
    }
    // The digits' passes go back and forth between the entries and a second
    // array, left unfilled until a pass fills it whole.
    using Entry = typename Entries::value_type;
    static_assert(std::is_trivially_copyable_v<Entry>);
    std::unique_ptr<Entry[]> other;
    Entry* from = entries.data();
    for (unsigned digit = 0; digit < digits; ++digit) {
        const auto count = counts.begin() + static_cast<std::ptrdiff_t>(digit * digitValues);
        const auto countEnd = count + static_cast<std::ptrdiff_t>(digitValues);
        if (std::find(count, countEnd, entries.size()) != countEnd)
            continue;
        if (!other) {
            other = std::make_unique_for_overwrite<Entry[]>(entries.size());
            if (const size_t bytes = entries.size() * sizeof(Entry); bytes >= LargeBufferBytes)
                platform::adviseLargePages(other.get(), bytes);
        }
        Entry* to = from == entries.data() ? other.get() : entries.data();
        uint32_t next = 0;
        for (auto start = count; start != countEnd; ++start)
            next += std::exchange(*start, next);
        for (const Entry* entry = from; entry != from + entries.size(); ++entry)
            to[count[static_cast<std::ptrdiff_t>(digitOf(entry->eightBytes, digit))]++] = *entry;
        from = to;
    }
    if (from != entries.data())
        std::copy(from, from + entries.size(), entries.data());
}

// Sorts entries by their eight bytes (sortByEightBytes, unless they come in
// that order), then each run of entries whose eight bytes agree by
// `before`, which orders them by their whole keys.
template <typename Entries, typename Before>
void sortByKeys(Entries& entries, const Before& before) {
    const auto byEightBytes = [](const auto& a, const auto& b) { return a.eightBytes < b.eightBytes; };
    if (!std::is_sorted(entries.begin(), entries.end(), byEightBytes))
        sortByEightBytes(entries);
    for (auto run = entries.begin(); run != entries.end();) {
        const auto end = std::find_if(run + 1, entries.end(),
                                      [&](const auto& entry) { return entry.eightBytes != run->eightBytes; });
        if (end - run > 1 && !std::is_sorted(run, end, before))
            std::sort(run, end, before);
        run = end;
    }
}

} // namespace storekey
