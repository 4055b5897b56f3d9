#pragma once
// The five styles a shown chat line is written in. The windows map each to
// its text colour; the protocol code only picks one per line.
enum class ChatStyle { Event, Notice, Message, Alert, Action };
