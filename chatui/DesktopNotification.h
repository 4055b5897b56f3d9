#pragma once
// One notification of the desktop's notification service, with a title and a
// body (plain UTF-8 text). A click on it runs
// `onClick`; `onGone` runs when the service has closed it (expired,
// dismissed or clicked). Both run on the GUI thread, from the event loop.
//
// The GTK build talks to the notification service through libnotify, so that
// a click on the notification itself is heard (wxNotificationMessage on GTK
// offers only action buttons); other builds use wxNotificationMessage.
#include <functional>
#include <memory>
#include <string>

class DesktopNotification {
public:
    DesktopNotification(std::string title, std::string body, std::function<void()> onClick,
                        std::function<void()> onGone);
    ~DesktopNotification();  // lets go of the notification; it stays on screen until it expires
    DesktopNotification(const DesktopNotification&) = delete;
    DesktopNotification& operator=(const DesktopNotification&) = delete;

    // False when the service cannot be reached; nothing else happens then.
    bool Show();
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
