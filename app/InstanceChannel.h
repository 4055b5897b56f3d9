#pragma once
// The running program's ear for a second start: the second start asks it to
// show its window (it may be hidden in the tray, or the tray may have gone)
// instead of only saying that the program is already running. Local to the
// user's session; one implementation per platform.
#include <functional>
#include <memory>
#include <string>

class InstanceChannel {
public:
    // Listens at `socketPath` (ShowRequestSocketPath) for as long as it
    // lives; each request calls `onShow` with the request's token. Listens
    // nowhere when the path is empty or cannot be taken.
    InstanceChannel(const std::string& socketPath, std::function<void(const std::string& token)> onShow);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    bool Listening() const;

    // The second start's side: asks the program listening at `socketPath` to
    // show its window, and waits (a few seconds at most) for its answer.
    // False when nobody answered, so that the caller can say so otherwise.
    static bool AskToShow(const std::string& socketPath, const std::string& token);

    // The token this start was given by the desktop for bringing a window to
    // the front (a launcher's), empty when none.
    static std::string StartToken();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
