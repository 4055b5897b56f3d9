/*
 * Turns a window layout into its fixed-size record and back. One field list serves both
 * directions, so writer and reader cannot drift apart; file reads end in the decoder and file
 * writes start from the encoder.
 */
#include "WindowLayout.h"

#include "base/BinaryIO.h"
#include "base/WholeFile.h"

namespace {

// The file's fields in their order (BinaryIO.h).
template <class Io, class Layout>
void Fields(Io& io, Layout& l)
{
    io.field(l.x);
    io.field(l.y);
    io.field(l.width);
    io.field(l.height);
    // This byte and the three padding bytes fill one 32-bit slot, so mainSash starts at offset 20.
    io.field(l.maximised);
    io.field(l.padding);
    io.field(l.mainSash);
    io.field(l.browserSash);
    io.field(l.detailsSash);
    io.field(l.serverColumns);
    io.field(l.playerColumns);
    io.field(l.infoColumns);
}

}  // namespace

std::string EncodeWindowLayout(const WindowLayout& l)
{
    ByteWriter w;
    Fields(w, l);
    return w.bytes();
}

std::optional<WindowLayout> DecodeWindowLayout(const std::string& bytes)
{
    // Checked first, because a ByteReader that runs short yields zeros, which would pass for a
    // layout.
    if (bytes.size() < kWindowLayoutSize)
        return std::nullopt;
    ByteReader r(bytes);
    WindowLayout l;
    Fields(r, l);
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
