// InstanceChannel.h where the program has no local channel between its
// starts: a second start only says that the program is running.
#include "app/InstanceChannel.h"

struct InstanceChannel::Impl {};

InstanceChannel::InstanceChannel(const std::string&, std::function<void(const std::string&)>) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::Listening() const
{
    return false;
}

bool InstanceChannel::AskToShow(const std::string&, const std::string&)
{
    return false;
}

std::string InstanceChannel::StartToken()
{
    return {};
}
