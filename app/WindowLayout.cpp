#include "WindowLayout.h"

#include "base/BinaryIO.h"
#include "base/WholeFile.h"

std::string EncodeWindowLayout(const WindowLayout& l)
{
    ByteWriter w;
    w.i32(l.x);
    w.i32(l.y);
    w.i32(l.width);
    w.i32(l.height);
    w.u8(l.maximised);
    for (uint8_t b : l.padding)
        w.u8(b);
    w.i32(l.mainSash);
    w.i32(l.browserSash);
    w.i32(l.detailsSash);
    for (int32_t c : l.serverColumns)
        w.i32(c);
    for (int32_t c : l.playerColumns)
        w.i32(c);
    for (int32_t c : l.infoColumns)
        w.i32(c);
    return w.bytes();
}

std::optional<WindowLayout> DecodeWindowLayout(const std::string& bytes)
{
    if (bytes.size() < kWindowLayoutSize)
        return std::nullopt;
    ByteReader r(bytes);
    WindowLayout l;
    l.x = r.i32();
    l.y = r.i32();
    l.width = r.i32();
    l.height = r.i32();
    l.maximised = r.u8();
    for (uint8_t& b : l.padding)
        b = r.u8();
    l.mainSash = r.i32();
    l.browserSash = r.i32();
    l.detailsSash = r.i32();
    for (int32_t& c : l.serverColumns)
        c = r.i32();
    for (int32_t& c : l.playerColumns)
        c = r.i32();
    for (int32_t& c : l.infoColumns)
        c = r.i32();
    return l;
}

std::optional<WindowLayout> ReadWindowLayoutFile(const std::string& path)
{
    auto bytes = ReadWholeFile(path, kWindowLayoutSize);
    if (!bytes)
        return std::nullopt;
    return DecodeWindowLayout(*bytes);
}

FileWriteResult WriteWindowLayoutFile(const std::string& path, const WindowLayout& l)
{
    return WriteWholeFile(path, EncodeWindowLayout(l));
}
