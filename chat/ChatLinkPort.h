#pragma once
// The chat link as the protocol code sees it: a byte stream to the chat
// server. The program implements it with a socket that never waits; unit
// tests record what is written.
//
// Writes are whole lines and leave in order; none of these calls runs the
// event loop or calls back into the session. What arrives on the link is
// handed to ChatSession::ChatConnected, ChatInput and ChatLost.
#include <string>

class ChatLinkPort {
public:
    virtual ~ChatLinkPort() = default;

    // True from the connection notification until the link is closed or lost.
    virtual bool IsConnected() const = 0;
    // Sends bytes; lost without a word while not connected.
    virtual void Write(const std::string& bytes) = 0;
    // Starts a connect to the chat server without waiting; the outcome comes
    // later as ChatSession::ChatConnected or ChatSession::ChatLost.
    virtual void StartConnect() = 0;
    // Closes the link. Nothing is sent first, and no lost notification follows.
    virtual void CloseLink() = 0;
};
