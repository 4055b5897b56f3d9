#pragma once
// A hash table from 64-bit numbers to small values, for tables of a
// hundred thousand entries and more that must never hold up the caller for
// long. It is split by the high bits of the hash into parts that grow on
// their own, each a flat array (open addressing, linear probing, deletion by
// shifting back): the insert that grows a part moves a sixty-fourth of the
// entries, never the whole table at once, and no entry costs a heap block.
//
// The number UINT64_MAX is not a key (it marks a free place). Pointers into
// the table are valid until the next insert or erase.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <typename Value>
class NumberTable {
public:
    static constexpr uint64_t kFree = UINT64_MAX;

    size_t Size() const { return size_; }

    Value* Find(uint64_t key)
    {
        if (key == kFree)
            return nullptr;
        const uint64_t hash = Hash(key);
        Part& part = parts_[PartOf(hash)];
        if (part.entries.empty())
            return nullptr;
        for (size_t i = part.Home(hash);; i = part.Next(i)) {
            if (part.entries[i].key == key)
                return &part.entries[i].value;
            if (part.entries[i].key == kFree)
                return nullptr;
        }
    }
    const Value* Find(uint64_t key) const { return const_cast<NumberTable*>(this)->Find(key); }

    // The entry of this key, made with this value unless it was there
    // (second tells). Precondition: key != kFree.
    std::pair<Value*, bool> TryEmplace(uint64_t key, const Value& value)
    {
        const uint64_t hash = Hash(key);
        Part& part = parts_[PartOf(hash)];
        if ((part.size + 1) * 2 > part.entries.size())
            part.Grow();
        size_t i = part.Home(hash);
        for (; part.entries[i].key != kFree; i = part.Next(i))
            if (part.entries[i].key == key)
                return {&part.entries[i].value, false};
        part.entries[i] = {key, value};
        ++part.size;
        ++size_;
        return {&part.entries[i].value, true};
    }

    void Erase(uint64_t key)
    {
        if (key == kFree)
            return;
        Part& part = parts_[PartOf(Hash(key))];
        if (part.entries.empty())
            return;
        size_t hole = part.Home(Hash(key));
        while (part.entries[hole].key != key) {
            if (part.entries[hole].key == kFree)
                return;
            hole = part.Next(hole);
        }
        // Entries after the hole that may sit there move back into it, so
        // that every entry stays reachable from its home without markers.
        const size_t mask = part.entries.size() - 1;
        for (size_t j = part.Next(hole); part.entries[j].key != kFree; j = part.Next(j)) {
            const size_t home = part.Home(Hash(part.entries[j].key));
            if (((j - home) & mask) >= ((j - hole) & mask)) {
                part.entries[hole] = part.entries[j];
                hole = j;
            }
        }
        part.entries[hole].key = kFree;
        --part.size;
        --size_;
    }

    void Clear()
    {
        for (Part& part : parts_)
            part = Part{};
        size_ = 0;
    }

private:
    static constexpr unsigned kPartBits = 6;

    struct Entry {
        uint64_t key = kFree;
        Value value{};
    };

    struct Part {
        std::vector<Entry> entries;  // a power of two in size, at most half full
        size_t size = 0;
        unsigned shift = 64;

        // The bits below the part's own pick the place within the part.
        size_t Home(uint64_t hash) const { return static_cast<size_t>((hash << kPartBits) >> shift); }
        size_t Next(size_t i) const { return (i + 1) & (entries.size() - 1); }

        void Grow()
        {
            std::vector<Entry> old = std::move(entries);
            const size_t capacity = old.empty() ? 8 : old.size() * 2;
            entries.assign(capacity, Entry{});
            shift = 64;
            for (size_t c = capacity; c > 1; c /= 2)
                --shift;
            for (const Entry& e : old) {
                if (e.key == kFree)
                    continue;
                size_t i = Home(Hash(e.key));
                while (entries[i].key != kFree)
                    i = Next(i);
                entries[i] = e;
            }
        }
    };

    // Every bit of the key reaches the high bits, which pick the part and
    // the place: keys that differ only in a few bits anywhere (consecutive
    // numbers, addresses shifted above a port) still spread evenly.
    static uint64_t Hash(uint64_t key)
    {
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDull;
        key ^= key >> 33;
        key *= 0xC4CEB9FE1A85EC53ull;
        return key ^ (key >> 33);
    }
    static size_t PartOf(uint64_t hash) { return static_cast<size_t>(hash >> (64 - kPartBits)); }

    std::array<Part, size_t{1} << kPartBits> parts_;
    size_t size_ = 0;
};
