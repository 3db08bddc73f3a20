/*
 * Answers questions about time, language and the data folder, taking an override first and the
 * system clock or environment otherwise. The overrides are file-level state shared by the whole
 * process and read again on each call, so a change shows at once. Language runs in two steps: a
 * locale name is reduced to a tag, and the tag's primary part is looked up as a number. The folder
 * name is appended only to paths derived here, while an overriding path is used whole.
 */
#include "engine/device/Device.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct LanguageNumber {
    std::string_view primary;
    int code;
};

// Several tags may share a number: "nb", "no" and "nn" all give 13. Entries must be lowercase, as
// the lookup lowercases only the tag.
constexpr std::array<LanguageNumber, 21> kLanguageNumbers{{
    {"en", 0},  {"zh", 1},  {"fr", 2},  {"it", 3},  {"de", 4},  {"es", 5},  {"nl", 6},
    {"ru", 7},  {"ko", 8},  {"ja", 9},  {"hu", 10}, {"pt", 11}, {"ar", 12}, {"nb", 13},
    {"no", 13}, {"nn", 13}, {"pl", 14}, {"tr", 15}, {"uk", 16}, {"ro", 17}, {"bg", 18},
}};

// Regions whose Chinese is written in the traditional script.
constexpr std::array<std::string_view, 3> kTraditionalRegions{"tw", "hk", "mo"};

// Optional rather than a special value, so that 0 can be set as a time and an empty string as a
// language.
std::optional<long> clockOverride;
std::optional<std::string> languageOverride;
std::optional<std::string> dataDirectoryOverride;
std::string dataFolderName = "game";

std::string lowercase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// An unset variable and an empty one look the same to callers.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The size check keeps the root folder: "/data//" becomes "/data", but "/" stays "/".
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

long Device::now() {
    if (clockOverride)
        return *clockOverride;
    return static_cast<long>(std::time(nullptr));
}

void Device::setClockOverride(long seconds) {
    clockOverride = seconds;
}

void Device::clearClockOverride() {
    clockOverride.reset();
}

std::string Device::utcStamp(long unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return stamp;
}

std::string Device::languageTagFromLocale(const std::string& locale) {
    // "ll_RR.encoding@modifier": only the language and the region or script matter.
    std::string_view name(locale);
    // With no '.' or '@' the search gives npos and the whole name is kept. "C.UTF-8" is cut to "C"
    // and so counts as English below.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return "en";

    std::vector<std::string> parts;
    std::size_t start = 0;
    // "zh_TW" gives "zh" and "tw": start goes 0, 3, 6, and 6 is past the size of 5. The name is
    // not empty here, so parts gets at least one entry.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("_-", start);
        if (end == std::string_view::npos)
            end = name.size();
        parts.push_back(lowercase(name.substr(start, end - start)));
        start = end + 1;
    }
    const std::string& primary = parts.front();
    if (primary.empty())
        return "en";
    if (primary != "zh")
        return primary;
    // The first part that decides wins, so a script goes before the region that follows it:
    // "zh_Hans_HK" gives "zh" although "hk" is a traditional region.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "hant")
            return "zh-Hant";
        if (parts[i] == "hans")
            return "zh";
        for (auto region : kTraditionalRegions) {
            if (parts[i] == region)
                return "zh-Hant";
        }
    }
    return "zh";
}

int Device::languageCodeFromTag(const std::string& tag) {
    // Script and region are dropped, so "zh" and "zh-Hant" both give 1.
    std::string primary = lowercase(std::string_view(tag).substr(0, tag.find_first_of("_-")));
    for (const auto& language : kLanguageNumbers) {
        if (language.primary == primary)
            return language.code;
    }
    return 0;
}

std::string Device::getLanguageTag() {
    if (languageOverride)
        return languageTagFromLocale(*languageOverride);
    // The first variable that is not empty decides, even when its language has no number of its
    // own.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = environment(variable);
        if (!value.empty())
            return languageTagFromLocale(value);
    }
    return "en";
}

int Device::getLanguageCode() {
    return languageCodeFromTag(getLanguageTag());
}

void Device::setLanguageOverride(const std::string& tagOrLocale) {
    languageOverride = tagOrLocale;
}

void Device::clearLanguageOverride() {
    languageOverride.reset();
}

std::string Device::getDataDirectory() {
    if (dataDirectoryOverride)
        return *dataDirectoryOverride;
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules ask.
    std::string dataHome = environment("XDG_DATA_HOME");
    if (!dataHome.empty() && dataHome.front() == '/') {
        return withoutTrailingSlashes(dataHome) + "/" + dataFolderName;
    }
    std::string home = environment("HOME");
    if (!home.empty())
        return withoutTrailingSlashes(home) + "/.local/share/" + dataFolderName;
    return dataFolderName + "-data";
}

void Device::setDataFolderName(const std::string& name) {
    dataFolderName = name;
}

void Device::setDataDirectory(const std::string& path) {
    // Trimmed here because getDataDirectory returns the override untouched.
    dataDirectoryOverride = withoutTrailingSlashes(path);
}

void Device::clearDataDirectory() {
    dataDirectoryOverride.reset();
}

bool Device::ensureDataDirectory() {
    std::string directory = getDataDirectory();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    // A folder that already exists is no error. The left side is tested first, so a failure to
    // create keeps its own message for the log.
    if (error || !std::filesystem::is_directory(directory, error)) {
        log("DEVICE: cannot create the data folder \"%s\": %s", directory.c_str(),
            error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace engine
