#pragma once

#include <string>

// The two static methods of the host activity's main class, looked up through the host bridge
// at the moment of each call. Nothing answering is harmless: the game reads no result.
class HostActivity {
public:
    // The host's main class as the bridge names it (a build setting).
    static const char* getClassName();

    // Opens the store page for rating; nothing happens when the host has no such method.
    static void rateGame();
    // Hands `text` (the combined level document) to the host's mail composer.
    static void sendInfoToAdmin(const std::string& text);
    // Whether the host offers sendInfoToAdmin now (the document is costly to build for nobody).
    static bool hasSendInfoToAdmin();
};
