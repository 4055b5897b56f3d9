#include "UserSettings.h"

#include "BinaryIO.h"
#include "base/WholeFile.h"

namespace {
// A user data file holds three short strings and 16 bytes of flags; anything
// far larger is not ours, so reading stops there.
constexpr size_t kMaxUserDataFile = 1 << 20;
}

std::string EncodeUserSettings(const UserSettings& s)
{
    ByteWriter w;
    w.str(s.Nickname);
    w.str(s.GamePath);
    w.str(s.GameParameters);
    w.u8(s.reserved);
    w.u8(s.FindPathAutomatically);
    w.u8(s.LogChat);
    w.u8(s.LogPrivateChat);
    w.u8(s.UseTextColour);
    w.i32(s.TextColourIndex);
    w.u8(s.UseBackgroundColour);
    w.i32(s.BackgroundColourIndex);
    w.u8(s.BoldText);
    w.u8(s.UnderlineText);
    return w.bytes();
}

std::optional<UserSettings> DecodeUserSettings(const std::string& bytes)
{
    ByteReader r(bytes);
    UserSettings s;
    s.Nickname = r.str();
    s.GamePath = r.str();
    s.GameParameters = r.str();
    s.reserved = r.u8();
    s.FindPathAutomatically = r.u8() != 0;
    s.LogChat = r.u8() != 0;
    s.LogPrivateChat = r.u8() != 0;
    s.UseTextColour = r.u8() != 0;
    s.TextColourIndex = r.i32();
    s.UseBackgroundColour = r.u8() != 0;
    s.BackgroundColourIndex = r.i32();
    s.BoldText = r.u8() != 0;
    s.UnderlineText = r.u8() != 0;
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
