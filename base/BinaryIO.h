#pragma once
// Little-endian reading and writing of the settings files' fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class ByteWriter {
public:
    void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void str(std::string_view s)
    {
        u32(static_cast<uint32_t>(s.size()));
        out_.append(s);
    }
    const std::string& bytes() const { return out_; }

private:
    std::string out_;
};

// Every read checks what is left, so a short or lying file can never make
// the reader allocate or read past its end.
class ByteReader {
public:
    explicit ByteReader(std::string_view in) : in_(in) {}
    bool ok() const { return ok_; }
    size_t remaining() const { return in_.size() - pos_; }

    uint8_t u8()
    {
        if (!need(1))
            return 0;
        return static_cast<uint8_t>(in_[pos_++]);
    }
    uint32_t u32()
    {
        if (!need(4))
            return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(static_cast<uint8_t>(in_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    std::string str()
    {
        uint32_t n = u32();
        if (!need(n))
            return {};
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }

private:
    bool need(size_t n)
    {
        if (!ok_ || remaining() < n)
            ok_ = false;
        return ok_;
    }
    std::string_view in_;
    size_t pos_ = 0;
    bool ok_ = true;
};
