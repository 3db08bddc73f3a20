#pragma once

#include <string>

#include "text/TextTable.h"

namespace engine::ui {
class Text;
}

// Picks the font and the texts of the current language (DataCenter::getLan).
class BubbleLanguage {
public:
    // The language codes that have a column of their own; every other code reads English.
    static constexpr int LANGUAGE_ENGLISH = 0;
    static constexpr int LANGUAGE_CHINESE = 1;
    static constexpr int LANGUAGE_KOREAN = 8;
    static constexpr int LANGUAGE_JAPANESE = 9;
    static constexpr int LANGUAGE_CHINESE_TW = 19;

    static int getLanguage();
    static std::string getLanguageFontFile();
    // The empty string for a key the table does not hold.
    static std::string getLanguageText(const std::string& key);
    // Font first, then text: the widget lays the text out with the font it has.
    static void changeLanguage(engine::ui::Text* widget, const std::string& key);

    // The same questions for a given language code.
    static TextColumn columnFor(int language);
    static std::string fontFileFor(int language);
    static std::string textFor(const std::string& key, int language);
    // The language a code reads, named in its own script ("English", "简体中文", "繁體中文",
    // "한국어", "日本語").
    static std::string languageName(int language);
};
