#pragma once
// Little-endian reading and writing of the settings files' fields.
//
// A record's fields are listed once, as a function template that hands each
// field in file order to field(): given a ByteWriter and the record it
// writes the record, given a ByteReader and a record to fill it reads it.
// A bool is one byte (any non-zero byte reads as true), an int32_t four, a
// string a 32-bit length followed by its bytes.
#include <array>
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

    void field(uint8_t v) { u8(v); }
    void field(bool v) { u8(v ? 1 : 0); }
    void field(int32_t v) { i32(v); }
    void field(const std::string& v) { str(v); }
    template <class T, size_t N>
    void field(const std::array<T, N>& values)
    {
        for (const T& v : values)
            field(v);
    }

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

    void field(uint8_t& v) { v = u8(); }
    void field(bool& v) { v = u8() != 0; }
    void field(int32_t& v) { v = i32(); }
    void field(std::string& v) { v = str(); }
    template <class T, size_t N>
    void field(std::array<T, N>& values)
    {
        for (T& v : values)
            field(v);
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
