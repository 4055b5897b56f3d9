#pragma once
// One notification of the desktop's notification service, with a title and a
// body (plain UTF-8 text). A click on it runs `onClick` with the token the
// service gave for bringing a window to the front (empty where it gives
// none; see WindowSystem::UseActivationToken); `onGone` runs when
// the service has closed it (expired, dismissed or clicked); `onFailed` runs
// with the reason when it could not be shown (no session bus, no service,
// an error reply, no answer in time). All run on the GUI thread, from the
// event loop, and `onFailed` may run after the object is gone.
//
// Nothing here waits for the service: on GTK the notification goes out as an
// asynchronous D-Bus call (a click on the notification itself is heard;
// wxNotificationMessage on GTK offers only action buttons, and libnotify's
// calls wait for their answers on the GUI thread). Other builds use
// wxNotificationMessage.
#include <functional>
#include <memory>
#include <string>

class DesktopNotification {
public:
    DesktopNotification(std::string title, std::string body, std::function<void(const std::string& activationToken)> onClick,
                        std::function<void()> onGone, std::function<void(const std::string&)> onFailed = {});
    ~DesktopNotification();  // lets go of the notification; it stays on screen until it expires
    DesktopNotification(const DesktopNotification&) = delete;
    DesktopNotification& operator=(const DesktopNotification&) = delete;

    // Sends the notification. False when it is known at once that it cannot
    // be shown; `onFailed` is not called then.
    bool Show();
    void Close();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
