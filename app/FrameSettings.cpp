// The main window's side of the two settings files.
#include <wx/display.h>

#include <filesystem>

#include "app/VandorClientFrm.h"
#include "browser/ServerListCtrl.h"
#include "chat/ChatSession.h"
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

// A window whose title bar lies on no screen of the current display (a
// monitor was unplugged, the resolution changed) could not be reached.
bool TitleBarOnSomeScreen(const wxRect& window)
{
    wxRect titleBar(window.x, window.y, std::max(window.width, 1), 30);
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        wxRect visible = wxDisplay(i).GetGeometry().Intersect(titleBar);
        if (visible.width >= 40 && visible.height >= 10)
            return true;
    }
    return false;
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
    wxRect saved(windowLayout_.x, windowLayout_.y, windowLayout_.width, windowLayout_.height);
    SetSize(saved.GetSize());
    if (TitleBarOnSomeScreen(saved))
        Move(saved.GetPosition());
    else
        Centre(wxBOTH);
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
    windowLayout_.maximised = (settling ? placement_.maximise : IsMaximized()) ? 1 : 0;
    ForEachColumn(*this, windowLayout_, [](wxListCtrl* list, int col, int32_t& width) {
        width = list->GetColumnWidth(col);
    });
    const std::string path = dataFolder_.PathOf(kLayoutFileName);
    if (const FileWriteResult written = WriteWindowLayoutFile(path, windowLayout_); !written)
        SayFileFailure(path, written.reason);
}
