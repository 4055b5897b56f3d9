#include "chatui/DesktopNotification.h"

#include <libnotify/notify.h>

namespace {

// The name of the installed desktop entry and icon (packaging/).
constexpr const char* kAppId = "org.quenlo.ServerBrowser";

bool InitNotify()
{
    return notify_is_initted() || notify_init("Quenlo Server Browser");
}

}  // namespace

struct DesktopNotification::Impl {
    std::string title, body;
    std::function<void()> onClick, onGone;
    NotifyNotification* notification = nullptr;

    static void OnAction(NotifyNotification*, char*, gpointer self)
    {
        if (auto& click = static_cast<Impl*>(self)->onClick)
            click();
    }
    static void OnClosed(NotifyNotification*, gpointer self)
    {
        if (auto& gone = static_cast<Impl*>(self)->onGone)
            gone();
    }
};

DesktopNotification::DesktopNotification(std::string title, std::string body, std::function<void()> onClick,
                                         std::function<void()> onGone)
    : impl_(std::make_unique<Impl>())
{
    impl_->title = std::move(title);
    impl_->body = std::move(body);
    impl_->onClick = std::move(onClick);
    impl_->onGone = std::move(onGone);
}

DesktopNotification::~DesktopNotification()
{
    if (impl_->notification) {
        // No callback may reach the Impl once it is gone.
        g_signal_handlers_disconnect_by_data(impl_->notification, impl_.get());
        notify_notification_clear_actions(impl_->notification);
        g_object_unref(impl_->notification);
    }
}

bool DesktopNotification::Show()
{
    if (!InitNotify())
        return false;
    if (!impl_->notification) {
        // Services that read markup in the body would take "<" and "&" of a
        // chat line for it.
        gchar* body = g_markup_escape_text(impl_->body.c_str(), static_cast<gssize>(impl_->body.size()));
        impl_->notification = notify_notification_new(impl_->title.c_str(), body, kAppId);
        g_free(body);
        notify_notification_set_hint_string(impl_->notification, "desktop-entry", kAppId);
        // "default" is the action of a click on the notification itself.
        notify_notification_add_action(impl_->notification, "default", "Show", &Impl::OnAction, impl_.get(),
                                       nullptr);
        g_signal_connect(impl_->notification, "closed", G_CALLBACK(&Impl::OnClosed), impl_.get());
    }
    return notify_notification_show(impl_->notification, nullptr);
}

void DesktopNotification::Close()
{
    if (impl_->notification)
        notify_notification_close(impl_->notification, nullptr);
}
