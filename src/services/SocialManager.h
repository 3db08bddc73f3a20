#pragma once

// Sharing reaches no host on any platform we ship; the map menu still calls it.
class SocialManager {
public:
    static void shareToFacebook();
};
