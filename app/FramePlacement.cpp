// The main window's start-up placement: the window is shown, and once the
// window system has really put it on screen its normal geometry, then its
// maximised state, then the three sash positions are restored.
//
// Under a window manager a new window only gets its frame some events after
// Show(), and each step of that (the frame's extents becoming known, the
// window manager's configure, a maximise) resizes the splitters, whose sash
// gravity then moves the sashes. Restoring the sashes last, on the final
// size, is what makes them survive a restart.
#include "app/VandorClientFrm.h"
#include "chatui/WindowSystem.h"
#include "app/OptionsDlg.h"

namespace {

// A window manager that never answers must not leave the window unplaced:
// after this long the window is taken as it stands.
constexpr long kPlacementPatienceMs = 3000;

}  // namespace

void VandorClientFrm::ShowAtStartUp()
{
    placement_.maximise = LoadWindowLayout();
    userMaximised_ = placement_.maximise;
    if (layoutRead_) {
        placement_.sashes = {windowLayout_.mainSash, windowLayout_.browserSash, windowLayout_.detailsSash};
    } else {
        // Centred at the size the window opens with.
        Centre(wxBOTH);
        placement_.sashes = {FromDIP(kDefaultSashes[0]), FromDIP(kDefaultSashes[1]), FromDIP(kDefaultSashes[2])};
    }
    placement_.normal = GetRect();
    // What Exit stores if it comes before the window is placed.
    windowLayout_.x = placement_.normal.x;
    windowLayout_.y = placement_.normal.y;
    windowLayout_.width = placement_.normal.width;
    windowLayout_.height = placement_.normal.height;

    placement_.stage = Placement::WaitForFrame;
    placement_.clock.Start();
    SendSizeEvent();
    WindowSystem::PrepareFirstShow(*this);
    Bind(wxEVT_IDLE, &VandorClientFrm::OnPlacementIdle, this);
    Show(true);
}

std::array<int, 3> VandorClientFrm::SashPositions() const
{
    return {mainSplitter_->GetSashPosition(), browserSplitter_->GetSashPosition(),
            detailsSplitter_->GetSashPosition()};
}

void VandorClientFrm::OnPlacementIdle(wxIdleEvent& event)
{
    event.Skip();
    if (StartUpPlacementDone())
        return;
    // Keep idle passes coming while the window manager works, so that each
    // step is checked as soon as its events are in.
    event.RequestMore();
    const bool late = placement_.clock.Time() > kPlacementPatienceMs;
    switch (placement_.stage) {
    case Placement::NotShown:
        return;
    case Placement::WaitForFrame:
        if (!WindowSystem::FrameKnown(*this) && !late)
            return;
        // Sizes now mean the outer window, frame included.
        if (GetRect() != placement_.normal)
            SetSize(placement_.normal);
        placement_.stage = Placement::WaitForSize;
        return;
    case Placement::WaitForSize:
        if (!WindowSystem::Placed(*this) && !late)
            return;
        if (placement_.maximise && WindowSystem::HasWindowManager()) {
            // Maximised only now, so that the window manager knows the normal
            // geometry to return to when the user un-maximises.
            Maximize(true);
            placement_.stage = Placement::WaitForMaximise;
            return;
        }
        break;
    case Placement::WaitForMaximise:
        if (!(IsMaximized() && GetSize() != placement_.normal.GetSize()) && !late)
            return;
        break;
    case Placement::SashesSet:
        // A size change still on its way when the sashes were set has moved
        // them again: set them once more on the size that stands now.
        if (SashPositions() != placement_.sashesAsSet && placement_.sashTries < 3 && !late) {
            ApplyStartUpSashes();
            return;
        }
        FinishStartUpPlacement();
        return;
    case Placement::Done:
        return;
    }
    // The children follow the frame's size in the frame's own size handling.
    if (mainSplitter_->GetSize() != GetClientSize() && !late)
        return;
    ApplyStartUpSashes();
}

void VandorClientFrm::ApplyStartUpSashes()
{
    mainSplitter_->SetSashPosition(placement_.sashes[0], true);
    browserSplitter_->SetSashPosition(placement_.sashes[1], true);
    detailsSplitter_->SetSashPosition(placement_.sashes[2], true);
    placement_.sashesAsSet = SashPositions();
    ++placement_.sashTries;
    placement_.stage = Placement::SashesSet;
}

void VandorClientFrm::FinishStartUpPlacement()
{
    placement_.stage = Placement::Done;
    Unbind(wxEVT_IDLE, &VandorClientFrm::OnPlacementIdle, this);
    seenMaximised_ = IsMaximized();
    if (!IsMaximized() && !IsIconized()) {
        const wxRect now = GetRect();
        windowLayout_.x = now.x;
        windowLayout_.y = now.y;
        windowLayout_.width = now.width;
        windowLayout_.height = now.height;
    }
    if (optionsDlg_ && !optionsDlg_->IsShown())
        optionsDlg_->ShowOverParent();
}
