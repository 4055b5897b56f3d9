#pragma once
// A growing array kept in blocks of a fixed size: appending never moves
// what is there, so the append that passes a hundred thousand elements
// costs one block, not a copy of them all. Elements of a new block start
// value-initialized.
#include <cstddef>
#include <memory>
#include <vector>

template <typename T>
class BlockArray {
public:
    size_t size() const { return size_; }

    T& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const T& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }

    void push_back(T value)
    {
        if (size_ == blocks_.size() * kBlock)
            blocks_.push_back(std::make_unique<T[]>(kBlock));
        (*this)[size_++] = std::move(value);
    }

    void clear()
    {
        blocks_.clear();
        size_ = 0;
    }

private:
    static constexpr size_t kBlock = 4096;

    std::vector<std::unique_ptr<T[]>> blocks_;
    size_t size_ = 0;
};
