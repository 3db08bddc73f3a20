/*
 * Gives the share call an empty body, so calling it changes nothing.
 */
#include "services/SocialManager.h"

void SocialManager::shareToFacebook() {}
