#pragma once

#include <string>

namespace engine {

// What the game asks of the machine it runs on: time, language and where player data lives.
class Device {
public:
    // Wall clock in seconds since the epoch, or the override while one is set.
    static long now();
    static void setClockOverride(long seconds);
    static void clearClockOverride();
    // A moment as "YYYYMMDD-HHMMSS" in UTC, for file names that say when they were made.
    static std::string utcStamp(long unixSeconds);

    // The platform's language number: English 0, Chinese 1, French 2, Italian 3, German 4,
    // Spanish 5, Dutch 6, Russian 7, Korean 8, Japanese 9, Hungarian 10, Portuguese 11,
    // Arabic 12, Norwegian 13, Polish 14, Turkish 15, Ukrainian 16, Romanian 17, Bulgarian 18;
    // any other language is English 0. Follows the primary language of getLanguageTag().
    static int getLanguageCode();
    // A language tag such as "en", "fr", "zh" or "zh-Hant" (Chinese in traditional script),
    // from the override, else LC_ALL, else LC_MESSAGES, else LANG.
    static std::string getLanguageTag();
    // Accepts a tag ("zh-Hant", "fr") or a locale name ("zh_TW.UTF-8").
    static void setLanguageOverride(const std::string& tagOrLocale);
    static void clearLanguageOverride();

    // "zh_TW.UTF-8", "zh_HK", "zh_Hant_TW", "zh-Hant" -> "zh-Hant"; "zh_CN" -> "zh";
    // "fr_FR.UTF-8" -> "fr"; "C", "POSIX" and "" -> "en".
    static std::string languageTagFromLocale(const std::string& locale);
    static int languageCodeFromTag(const std::string& tag);

    // The player's data folder with no trailing '/': the override, else $XDG_DATA_HOME/NAME,
    // else $HOME/.local/share/NAME, else NAME-data in the working folder; NAME is what the
    // application sets ("game" until it does).
    static std::string getDataDirectory();
    static void setDataFolderName(const std::string& name);
    static void setDataDirectory(const std::string& path);
    static void clearDataDirectory();
    // Creates the data folder and its parents; false (and a log line) when that fails.
    static bool ensureDataDirectory();
};

}  // namespace engine
