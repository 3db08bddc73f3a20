#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/GameConstants.h"
#include "data/LevelConfig.h"
#include "data/LevelData.h"

class BuyBostterListener;

// Everything the game remembers about the player, saved as one compact JSON text under
// "BUBBLE_DATA" after every change, plus the level definition cache, the level to play, the
// language and the editor switch. Reached through getInstance(); never destroyed.
class DataCenter {
public:
    struct LastWin {
        int level = 0;
        unsigned int score = 0;
        int stars = 0;
        // The coins the win paid, its raise by the finale included.
        unsigned int coins = 0;
    };

    static constexpr int MAX_LIFE = 5;
    static constexpr std::array<int, 5> RECOVER_PERIODS{1200, 1800, 3600, 7200, 14400};
    // How far ahead of the wall clock a loaded life clock may be (a clock set back since): a
    // day, more than every period together. Further ahead, or before 1970, it is taken as now.
    static constexpr long long MAX_LIFE_CLOCK_AHEAD = 24 * 3600;
    static constexpr int LEVEL_COUNT = 480;
    // Coins paid by a win for each star above the level's best so far: the first win pays all
    // its stars, a replay only the stars it adds, so coins reward playing well and cannot be
    // farmed on an easy level. A good player affords a booster pack every few levels.
    static constexpr unsigned int COINS_PER_NEW_STAR = 1;
    static constexpr int MAX_STARS = 3;
    // Where an unreadable save record is kept before the first save replaces it.
    static constexpr const char* UNREADABLE_SAVE_KEY = "BUBBLE_DATA_UNREADABLE";

    static DataCenter* getInstance();
    // Tests only: drops the singleton (and every cached definition and pointer into it) and
    // makes a fresh one with first-launch values; the key-value store is left as it is, so a
    // following loadData() reads whatever the store holds.
    static void resetForTests();

    // The two virtual slots keep this order.
    virtual int getPlayLevelID() const;
    virtual void setPlayLevelID(int level);
    virtual ~DataCenter();

    // Persistence.
    void loadData();
    void saveData();
    // The exact text saveData() stores; what it would write now.
    std::string buildSaveRecord() const;

    // Level definitions. The returned pointer stays valid for the whole run.
    LevelConfig* getLevelConfig(int level);
    LevelConfig* getLevelConfig();
    void loadOneConfig(int level);
    std::string saveOneConfig(int level);
    std::string saveConfig();
    // The store key of a level's edited copy, which is read in place of the shipped file.
    static std::string editedCopyKey(int level);
    // Parses one level text into a definition; nullptr for an empty or invalid text. Members
    // that are missing or of the wrong kind keep the default definition's values.
    static std::unique_ptr<LevelConfig> parseLevelText(const std::string& text, int level);
    // The written layout of one level (the text saveOneConfig stores), without the closing line.
    static std::string writeLevelBody(int level, const LevelConfig& config);
    // The whole text of one level, as saveOneConfig stores it.
    static std::string writeLevelText(int level, const LevelConfig& config);

    // Level bookkeeping.
    bool playLevel(int level);
    void winLevel(int level, int stars, unsigned long score, int shotsUsed);
    // The win just recorded for `level` ended with `stars` and `score` (its finale adds
    // points): keeps the better of each and pays the stars it adds, without counting a second
    // win. Nothing happens when the last result recorded is not a win of that level.
    void raiseWin(int level, int stars, unsigned long score);
    void lostLevel(int level);
    bool isLevelLocked(int level) const;
    int getGameLevel() const;
    int getLevelStar(int level);
    int getLevelAimNum(int level);
    LastWin getLastWin() const;
    void playNextLevel();
    int getPlayTimes() const;
    std::string getLevelBg(int scene) const;

    // Sound switches.
    bool getMusicOn() const;
    bool getEffectOn() const;
    void switchMusic();
    void switchEffect();

    // Language: 0 English, 1 Simplified Chinese, 19 Chinese (Taiwan), 8 Korean, 9 Japanese.
    int getLan() const;
    void changeLan();

    // Level editor switch.
    bool isEditMode() const;
    void setEditMode();
    // Hands every level definition, as one document (saveConfig), to the host for the
    // developer; only logged when the host has no way to take it.
    void sendInfoToEmail();

    // Lives.
    int getLifeNum();
    int getRecoverTime();
    bool consumeOneLife();
    void recoverAllLife();
    // How the booster shop opens on an item; the app hands it over at start-up (until then, and
    // with none, a try that needs the shop opens nothing).
    using ShopOpener = std::function<void(BuyBostterListener* listener, _BUY_ITEM_TYPE item)>;
    void setShopOpener(ShopOpener opener);
    bool tryMoreThanOneLife(BuyBostterListener* listener);
    void justBuyLife();

    // Coins.
    unsigned long getCoinNum() const;
    bool consumeCoin(int price);

    // Boosters.
    int getRainbowBallCount() const;
    void addRainbowBall(int count);
    bool consumeRainbowlBall();
    bool tryConsumeRainbowlBall(BuyBostterListener* listener);
    int getAddBubbleCount() const;
    void addAddBubble(int count);
    bool consumeAddBubble();
    bool tryConsumeAddBubble(BuyBostterListener* listener);
    int getExchange3Count() const;
    void addExchange3(int count);
    bool consumeExchange3();
    bool tryConsumeExchange3(BuyBostterListener* listener);

    // Read-only views for screens and tests.
    int getLastRecoverIndex() const { return m_lastRecoverIndex; }
    long long getLastGetLifeTime() const { return m_lastGetLifeTime; }
    const LevelData* findLevelData(int level) const;

private:
    DataCenter();
    LevelData& levelData(int level);
    bool consumeBooster(int& count, const char* analyticsName);
    // Adds to the balance without saving (the caller saves), stopping at the top of its range.
    void earnCoins(unsigned int amount);
    // The best stars and score of a level's record raised by a win, the coins of its new stars
    // paid, and the win kept as the last one (without saving; the caller saves).
    void keepBestOfWin(LevelData& record, int stars, unsigned long score);
    // Stars of a win above the best so far, each counted within 0..MAX_STARS.
    static int newStars(int best, int stars);
    void addBooster(int& count, int amount);
    // Opens the booster shop on the item; always false, the answer of a refused try.
    bool openShop(BuyBostterListener* listener, _BUY_ITEM_TYPE item);
    static int chooseLanguage();

    ShopOpener m_shopOpener;
    bool m_editMode = false;
    int m_playLevel = 0;
    std::map<int, std::unique_ptr<LevelConfig>> m_levelConfigs;
    std::map<int, LevelData> m_levels;
    int m_currentLevel = 1;
    unsigned int m_coinNum = 30;
    int m_lifeNum = MAX_LIFE;
    int m_lastRecoverIndex = -1;
    long long m_lastGetLifeTime = 0;  // seconds since the epoch; 64 bits outlive 2038
    bool m_musicOn = true;
    bool m_effectOn = true;
    int m_addBubbleCount = 3;
    int m_threeExchangeCount = 5;
    int m_colorfulCount = 5;
    int m_language = 0;
    int m_playTimes = 0;
    LastWin m_lastWin;
    // The level whose win was the last result recorded, which raiseWin may still better; 0
    // once another play or a loss came.
    int m_raisableWin = 0;
    // Set when the stored record could not be read; the first save copies it aside.
    bool m_keepUnreadable = false;
    std::string m_unreadableRecord;
};
