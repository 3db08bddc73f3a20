/*
 * Turns a language code into a text column and a font file through one small table, and fetches
 * the text itself from TextTable. The calls without a language argument ask DataCenter for the
 * code each time, so a switch shows in the next lookup, while a widget already filled needs
 * changeLanguage again.
 */
#include "text/BubbleLanguage.h"

#include <array>

#include "data/DataCenter.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace {

struct LanguageRow {
    int code;
    TextColumn column;
    const char* fontFile;
};

// English has no row: code 0 misses like any unlisted code and takes the fallbacks in columnFor
// and fontFileFor. A further language needs a row here and a case in both languageName and
// TextTable::text.
constexpr std::array<LanguageRow, 4> kLanguages = {{
    {BubbleLanguage::LANGUAGE_CHINESE, TextColumn::Chinese, "common/font/1.ttf"},
    {BubbleLanguage::LANGUAGE_KOREAN, TextColumn::Korean, "common/font/4.ttf"},
    {BubbleLanguage::LANGUAGE_JAPANESE, TextColumn::Japanese, "common/font/3.ttf"},
    {BubbleLanguage::LANGUAGE_CHINESE_TW, TextColumn::ChineseTW, "common/font/2.ttf"},
}};

constexpr const char* kEnglishFont = "common/font/Cloudy With a Chance of Love.ttf";

const LanguageRow* findLanguage(int code) {
    for (const LanguageRow& row : kLanguages) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

TextColumn BubbleLanguage::columnFor(int language) {
    const LanguageRow* row = findLanguage(language);
    return row != nullptr ? row->column : TextColumn::English;
}

std::string BubbleLanguage::fontFileFor(int language) {
    const LanguageRow* row = findLanguage(language);
    return row != nullptr ? row->fontFile : kEnglishFont;
}

std::string BubbleLanguage::textFor(const std::string& key, int language) {
    const BUBBLE_TEXT* row = TextTable::find(key);
    if (row == nullptr) {
        return {};
    }
    return TextTable::text(*row, columnFor(language));
}

int BubbleLanguage::getLanguage() {
    return DataCenter::getInstance()->getLan();
}

std::string BubbleLanguage::getLanguageFontFile() {
    return fontFileFor(getLanguage());
}

std::string BubbleLanguage::getLanguageText(const std::string& key) {
    return textFor(key, getLanguage());
}

// A missing widget costs only a log line naming the key, so one label absent from a layout does
// not stop the rest of the screen.
void BubbleLanguage::changeLanguage(engine::ui::Text* widget, const std::string& key) {
    if (widget == nullptr) {
        engine::log("TEXT: no widget for \"%s\"", key.c_str());
        return;
    }
    widget->setFontName(getLanguageFontFile());
    widget->setString(getLanguageText(key));
}

std::string BubbleLanguage::languageName(int language) {
    // Switching on the column rather than the code keeps the name in step with the texts shown: an
    // unlisted code such as 5 reads the English column and is named "English".
    switch (columnFor(language)) {
        case TextColumn::Chinese:
            return "简体中文";
        case TextColumn::ChineseTW:
            return "繁體中文";
        case TextColumn::Korean:
            return "한국어";
        case TextColumn::Japanese:
            return "日本語";
        case TextColumn::English:
            break;
    }
    return "English";
}
