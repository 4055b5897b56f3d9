#include "UserSettings.h"

#include "BinaryIO.h"
#include "base/WholeFile.h"

namespace {
// A user data file holds three short strings and 16 bytes of flags; anything
// far larger is not ours, so reading stops there.
constexpr size_t kMaxUserDataFile = 1 << 20;

// The file's fields in their order (BinaryIO.h).
template <class Io, class Settings>
void Fields(Io& io, Settings& s)
{
    io.field(s.Nickname);
    io.field(s.GamePath);
    io.field(s.GameParameters);
    io.field(s.reserved);
    io.field(s.FindPathAutomatically);
    io.field(s.LogChat);
    io.field(s.LogPrivateChat);
    io.field(s.UseTextColour);
    io.field(s.TextColourIndex);
    io.field(s.UseBackgroundColour);
    io.field(s.BackgroundColourIndex);
    io.field(s.BoldText);
    io.field(s.UnderlineText);
}

}  // namespace

std::string EncodeUserSettings(const UserSettings& s)
{
    ByteWriter w;
    Fields(w, s);
    return w.bytes();
}

std::optional<UserSettings> DecodeUserSettings(const std::string& bytes)
{
    ByteReader r(bytes);
    UserSettings s;
    Fields(r, s);
    if (!r.ok())
        return std::nullopt;
    return s;
}

std::optional<UserSettings> ReadUserSettingsFile(const std::string& path)
{
    auto bytes = ReadWholeFile(path, kMaxUserDataFile);
    if (!bytes)
        return std::nullopt;
    return DecodeUserSettings(*bytes);
}

FileWriteResult WriteUserSettingsFile(const std::string& path, const UserSettings& s)
{
    return WriteWholeFile(path, EncodeUserSettings(s));
}
