// The main window's side of the two settings files.
#include <wx/display.h>

#include <filesystem>

#include "app/VandorClientFrm.h"
#include "base/ScreenFit.h"
#include "browser/ServerListCtrl.h"
#include "chat/ChatSession.h"
#include "chat/IgnoredNicks.h"
#include "chat/KeptChannels.h"
#include "chat/NicknameRules.h"
#include "chatui/WxChatView.h"

namespace {

// Reads or writes the eleven column widths, in the order of the layout file.
template <class Fn>
void ForEachColumn(VandorClientFrm& frame, WindowLayout& layout, Fn fn)
{
    for (int i = 0; i < 5; ++i)
        fn(frame.ServerList(), i, layout.serverColumns[i]);
    for (int i = 0; i < 4; ++i)
        fn(frame.PlayerList(), i, layout.playerColumns[i]);
    for (int i = 0; i < 2; ++i)
        fn(frame.InfoList(), i, layout.infoColumns[i]);
}

// The work areas of the monitors there are now (without panels and docks).
std::vector<ScreenRect> WorkAreas()
{
    std::vector<ScreenRect> areas;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect r = wxDisplay(i).GetClientArea();
        if (!r.IsEmpty())
            areas.push_back({r.x, r.y, r.width, r.height});
    }
    return areas;
}

bool IsFile(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

bool VandorClientFrm::LoadUserSettings()
{
    auto settings = ReadUserSettingsFile(dataFolder_.ReadPathOf(kUserDataFileName, IsFile));
    if (!settings)
        return false;
    userSettings_ = *settings;
    // A file written before nicknames were checked may hold one with a
    // space or a line break, which would spoil the registration lines and
    // the game's command line: the first word is the nickname.
    userSettings_.Nickname = UsableStoredNickname(userSettings_.Nickname);
    return true;
}

void VandorClientFrm::SaveUserSettings()
{
    const std::string path = dataFolder_.PathOf(kUserDataFileName);
    if (const FileWriteResult written = WriteUserSettingsFile(path, userSettings_); !written)
        SayFileFailure(path, written.reason);
}

FileWriteResult VandorClientFrm::SaveUserSettings(const UserSettings& settings)
{
    FileWriteResult written = WriteUserSettingsFile(dataFolder_.PathOf(kUserDataFileName), settings);
    if (written)
        userSettings_ = settings;
    return written;
}

void VandorClientFrm::SayInStatusWindow(const std::string& text)
{
    if (chatView_)
        chatView_->AppendToStatus("\r\n" + chatView_->Session().ChatTimestamp() + text, ChatStyle::Alert);
}

void VandorClientFrm::SayFileFailure(const std::string& path, const std::string& reason)
{
    // Bounded: a flood of new log names cannot grow the set for ever.
    constexpr size_t kMaxFilesSaid = 1000;
    if (filesSaid_.count(path) || filesSaid_.size() >= kMaxFilesSaid)
        return;
    filesSaid_.insert(path);
    SayInStatusWindow("Could not write " + path + ": " + reason + ".");
}

void VandorClientFrm::LoadKeptChannels()
{
    const std::string path = dataFolder_.ReadPathOf(kKeptChannelsFileName, IsFile);
    const std::optional<std::string> bytes = ReadWholeFile(path, kMaxKeptChannelsFileSize);
    if (!bytes)
        return;
    KeptChannels kept = DecodeKeptChannels(*bytes);
    rejoinAtStart_ = kept.rejoinAtStart;
    if (rejoinAtStart_)
        Chat()->JoinAfterWelcome(std::move(kept.channels));
}

void VandorClientFrm::LoadIgnoredNicks()
{
    const std::string path = dataFolder_.ReadPathOf(kIgnoredNicksFileName, IsFile);
    if (const std::optional<std::string> bytes = ReadWholeFile(path, kMaxIgnoredNicksFileSize))
        Chat()->SetIgnoredNicks(IgnoredNicks::Decode(*bytes));
}

void VandorClientFrm::SaveIgnoredNicks(const std::string& encoded)
{
    const std::string path = dataFolder_.PathOf(kIgnoredNicksFileName);
    if (const FileWriteResult written = WriteWholeFile(path, encoded); !written)
        SayFileFailure(path, written.reason);
}

void VandorClientFrm::SaveKeptChannels()
{
    KeptChannels kept;
    kept.rejoinAtStart = rejoinAtStart_;
    for (const ChannelEntry& entry : Chat()->JoinedChannels())
        kept.channels.push_back(entry.name);
    const std::string path = dataFolder_.PathOf(kKeptChannelsFileName);
    if (const FileWriteResult written = WriteWholeFile(path, EncodeKeptChannels(kept)); !written)
        SayFileFailure(path, written.reason);
}

void VandorClientFrm::SetRejoinChannelsAtStart(bool on)
{
    if (on == rejoinAtStart_)
        return;
    rejoinAtStart_ = on;
    SaveKeptChannels();
}

bool VandorClientFrm::LoadWindowLayout()
{
    auto layout = ReadWindowLayoutFile(dataFolder_.ReadPathOf(kLayoutFileName, IsFile));
    if (!layout)
        return false;
    windowLayout_ = *layout;
    // A layout from a bigger screen, or from a monitor no longer there, is
    // brought whole onto a monitor of this one; on the same screen it stays.
    const ScreenRect fitted = FitOnWorkAreas(
        {windowLayout_.x, windowLayout_.y, windowLayout_.width, windowLayout_.height}, WorkAreas());
    SetSize(fitted.width, fitted.height);
    Move(fitted.x, fitted.y);
    ForEachColumn(*this, windowLayout_, [](wxListCtrl* list, int col, int32_t& width) {
        list->SetColumnWidth(col, width);
    });
    layoutRead_ = true;
    return windowLayout_.maximised != 0;
}

void VandorClientFrm::SaveWindowLayout()
{
    // While start-up placement is still under way the window shows neither
    // the sashes nor the state it is meant to have: store those instead.
    const bool settling = placement_.stage != Placement::NotShown && !StartUpPlacementDone();
    const std::array<int, 3> sashes = settling ? placement_.sashes : SashPositions();
    windowLayout_.mainSash = sashes[0];
    windowLayout_.browserSash = sashes[1];
    windowLayout_.detailsSash = sashes[2];
    // Only a state the user chose: a window manager that maximised the
    // window by itself (as some do with a window that fills the screen) is
    // not remembered as the user's wish.
    windowLayout_.maximised = (settling ? placement_.maximise : userMaximised_) ? 1 : 0;
    ForEachColumn(*this, windowLayout_, [](wxListCtrl* list, int col, int32_t& width) {
        width = list->GetColumnWidth(col);
    });
    const std::string path = dataFolder_.PathOf(kLayoutFileName);
    if (const FileWriteResult written = WriteWindowLayoutFile(path, windowLayout_); !written)
        SayFileFailure(path, written.reason);
}
