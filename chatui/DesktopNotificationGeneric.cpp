/*
 * Shows a notification through wxNotificationMessage: the constructor binds its click and
 * dismissal events to the caller's callbacks, and Show and Close forward to it.
 */
#include "chatui/DesktopNotification.h"

#include <wx/notifmsg.h>

struct DesktopNotification::Impl {
    wxNotificationMessage message;
};

DesktopNotification::DesktopNotification(std::string title, std::string body, std::function<void(const std::string&)> onClick,
                                         std::function<void()> onGone, std::function<void(const std::string&)>)
    : impl_(std::make_unique<Impl>())
{
    impl_->message.SetTitle(wxString::FromUTF8(title.data(), title.size()));
    impl_->message.SetMessage(wxString::FromUTF8(body.data(), body.size()));
    // The event brings no activation token, so the callback gets an empty one.
    impl_->message.Bind(wxEVT_NOTIFICATION_MESSAGE_CLICK, [click = std::move(onClick)](wxCommandEvent&) {
        if (click)
            click({});
    });
    impl_->message.Bind(wxEVT_NOTIFICATION_MESSAGE_DISMISSED, [gone = std::move(onGone)](wxCommandEvent&) {
        if (gone)
            gone();
    });
}

DesktopNotification::~DesktopNotification() = default;

bool DesktopNotification::Show()
{
    // This result alone reports a failure, as the constructor does not keep the failure callback.
    return impl_->message.Show(wxNotificationMessage::Timeout_Auto);
}

void DesktopNotification::Close()
{
    impl_->message.Close();
}
