#pragma once
// Opaque names for things that live in the windows: a notebook page, a line
// of a page's user list, a private message window. The view hands them out
// and is the only one that knows what they stand for; the protocol code
// stores them, compares them and gives them back. Zero is never handed out.
#include <cstdint>

enum class PageHandle : std::uintptr_t {};
enum class UserItemHandle : std::uintptr_t {};
enum class PrivateWindowHandle : std::uintptr_t {};
