/*
 * Holds the player's progress, lives, coins, boosters and switches together with the level
 * definitions, and writes them to the key-value store. loadData() has to run before anything that
 * saves, since saveData() writes the whole record from memory and would otherwise replace the
 * stored one with first-launch values. A level goes through playLevel, then winLevel (perhaps
 * followed by raiseWin) or lostLevel, which share m_lastWin and m_raisableWin. Lives grow back
 * without a timer: getLifeNum() works out from the device clock what is due whenever it is asked.
 * Level definitions are read on demand and kept in m_levelConfigs.
 */
#include "data/DataCenter.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "data/JsonRead.h"
#include "data/LevelText.h"
#include "data/PlainMaths.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/resource/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "services/HostActivity.h"
#include "services/MobClickCpp.h"

namespace {

using json_read::isUsableArray;
using json_read::readInt;
using json_read::readLow32;

DataCenter* g_instance = nullptr;

using Object = rapidjson::Value::ConstObject;

void readInt64(const rapidjson::Value& object, const char* name, long long& out) {
    auto member = object.FindMember(name);
    // A missing member or one of another type leaves `out` as it was, so the value set before
    // loading stands.
    if (member != object.MemberEnd() && member->value.IsInt64()) {
        out = member->value.GetInt64();
    }
}

void readSwitch(const rapidjson::Value& object, const char* name, bool& out) {
    auto member = object.FindMember(name);
    if (member != object.MemberEnd() && member->value.IsInt()) {
        // Only 1 means on; any other integer reads as off, while a missing or non-integer member
        // keeps the current setting.
        out = member->value.GetInt() == 1;
    }
}

// Optional counters: absent or null means 0, and a count is never below 0.
void readCount(const rapidjson::Value& object, const char* name, int& out) {
    auto member = object.FindMember(name);
    if (member == object.MemberEnd() || member->value.IsNull()) {
        out = 0;
    } else if (member->value.IsInt()) {
        // A value that is neither null nor an int, such as a text, keeps what `out` held before.
        out = member->value.GetInt();
    }
    if (out < 0) {
        engine::log("DATA: count \"%s\" %d below 0; using 0", name, out);
        out = 0;
    }
}

std::string levelText(int level) {
    return engine::format("%d", level);
}

int clampToInt(long long value) {
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Counters from a stored record may already sit at the top of their range.
void bump(int& counter) {
    if (counter < INT_MAX) {
        ++counter;
    }
}

}  // namespace

DataCenter* DataCenter::getInstance() {
    if (!g_instance) {
        // The new instance holds first-launch values; the stored record is read only by
        // loadData().
        g_instance = new DataCenter();
    }
    return g_instance;
}

void DataCenter::resetForTests() {
    delete g_instance;
    // The replacement is made at once but not loaded, so a test sees a first launch until it calls
    // loadData(). Pointers and references into the old instance are dangling afterwards.
    g_instance = new DataCenter();
}

DataCenter::DataCenter() : m_language(chooseLanguage()) {
    // Level 1 has a record from the start; its play count of 0 keeps it out of the saved text
    // until it is played.
    m_levels.emplace(1, LevelData{1});
}

DataCenter::~DataCenter() = default;

int DataCenter::chooseLanguage() {
    const int code = engine::Device::getLanguageCode();
    // Code 1 is split in two here: 19 stands for it when isTWChinese() says so, and changeLan()
    // knows both.
    if (code == 1 && plain_maths::isTWChinese()) {
        return 19;
    }
    return code;
}

int DataCenter::getPlayLevelID() const {
    return m_playLevel;
}

void DataCenter::setPlayLevelID(int level) {
    m_playLevel = level;
}

// ---------------------------------------------------------------------------------------------
// Save record

void DataCenter::loadData() {
    const std::string stored =
        engine::KeyValueStore::getInstance().getStringForKey(BUBBLE_SAVE_KEY, "");
    if (stored.empty()) {
        return;
    }
    std::string buffer;
    rapidjson::Document doc;
    if (!json_read::parse(doc, stored, buffer) || !doc.IsObject()) {
        engine::log("DATA: save record unreadable (%zu bytes); starting from first-launch values",
                    stored.size());
        // Nothing is overwritten yet: the text is held until the first saveData(), which stores it
        // under a key of its own along with the new record.
        m_keepUnreadable = true;
        m_unreadableRecord = stored;
        return;
    }

    readInt(doc, "currentLevel", m_currentLevel);
    readLow32(doc, "coinNum", m_coinNum);
    readInt(doc, "lifeNum", m_lifeNum);
    readInt(doc, "lastRecoverIndex", m_lastRecoverIndex);
    // Older records hold it as a 32-bit number, which reads the same.
    readInt64(doc, "lastGetLifeTime", m_lastGetLifeTime);
    readSwitch(doc, "musicOn", m_musicOn);
    readSwitch(doc, "effectOn", m_effectOn);
    readInt(doc, "playTimes", m_playTimes);
    readCount(doc, "bAddBubbleCount", m_addBubbleCount);
    readCount(doc, "bThreeExchangeCount", m_threeExchangeCount);
    readCount(doc, "bColorfulCount", m_colorfulCount);

    // Values outside these ranges would unlock nothing, grow lives without end or index the
    // recovery periods out of bounds.
    if (m_currentLevel < 1) {
        engine::log("DATA: unlocked level %d out of range; using 1", m_currentLevel);
        m_currentLevel = 1;
    }
    if (m_lifeNum < 0 || m_lifeNum > MAX_LIFE) {
        engine::log("DATA: life count %d out of range", m_lifeNum);
        m_lifeNum = m_lifeNum < 0 ? 0 : MAX_LIFE;
    }
    const long long now = engine::Device::now();
    // getLifeNum() gives no life while the clock lies ahead of now, so a time far in the future
    // would stop recovery until it came round. A small lead up to MAX_LIFE_CLOCK_AHEAD is let
    // through.
    if (m_lastGetLifeTime < 0 || m_lastGetLifeTime > now + MAX_LIFE_CLOCK_AHEAD) {
        engine::log("DATA: life clock %lld out of range; using now", m_lastGetLifeTime);
        m_lastGetLifeTime = now;
    }
    // The index names the period that was used last, and -1 means none, so the next one is the
    // first of the table.
    if (m_lastRecoverIndex < -1 || m_lastRecoverIndex >= static_cast<int>(RECOVER_PERIODS.size())) {
        engine::log("DATA: recovery index %d out of range; using -1", m_lastRecoverIndex);
        m_lastRecoverIndex = -1;
    }

    if (isUsableArray(doc, "levels")) {
        // The record made by the constructor goes too; levelData() makes a fresh one for a level
        // the list lacks. Without a usable list the records in memory stay.
        m_levels.clear();
        for (const rapidjson::Value& element : doc["levels"].GetArray()) {
            if (!element.IsObject()) {
                continue;
            }
            auto id = element.FindMember("levelID");
            if (id == element.MemberEnd() || !id->value.IsInt()) {
                engine::log("DATA: level record without a level number skipped");
                continue;
            }
            LevelData record;
            record.levelID = id->value.GetInt();
            readLow32(element, "maxScore", record.maxScore);
            readCount(element, "playTimes", record.playTimes);
            readCount(element, "starNum", record.starNum);
            readCount(element, "tryTimes", record.tryTimes);
            readCount(element, "winTimes", record.winTimes);
            readCount(element, "lostTimes", record.lostTimes);
            readCount(element, "useBubble", record.useBubble);
            // When a level number appears twice, the first entry wins, because emplace does not
            // replace.
            m_levels.emplace(record.levelID, record);
        }
    }
}

std::string DataCenter::buildSaveRecord() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("currentLevel");
    w.Int(m_currentLevel);
    w.Key("coinNum");
    w.Uint(m_coinNum);
    w.Key("lifeNum");
    w.Int(m_lifeNum);
    w.Key("lastRecoverIndex");
    w.Int(m_lastRecoverIndex);
    w.Key("lastGetLifeTime");
    w.Int64(m_lastGetLifeTime);
    w.Key("musicOn");
    w.Int(m_musicOn ? 1 : 0);
    w.Key("effectOn");
    w.Int(m_effectOn ? 1 : 0);
    w.Key("playTimes");
    w.Int(m_playTimes);
    w.Key("bAddBubbleCount");
    w.Int(m_addBubbleCount);
    w.Key("bThreeExchangeCount");
    w.Int(m_threeExchangeCount);
    w.Key("bColorfulCount");
    w.Int(m_colorfulCount);
    w.Key("levels");
    w.StartArray();
    for (const auto& [level, record] : m_levels) {
        // Merely asking for a level's stars creates an empty record; leaving out levels that were
        // never played keeps those out of the save.
        if (record.playTimes == 0) {
            continue;
        }
        w.StartObject();
        w.Key("levelID");
        w.Int(record.levelID);
        w.Key("playTimes");
        w.Int(record.playTimes);
        w.Key("maxScore");
        w.Uint(record.maxScore);
        w.Key("starNum");
        w.Int(record.starNum);
        w.Key("winTimes");
        w.Int(record.winTimes);
        w.Key("lostTimes");
        w.Int(record.lostTimes);
        w.Key("tryTimes");
        w.Int(record.tryTimes);
        w.Key("useBubble");
        w.Int(record.useBubble);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void DataCenter::saveData() {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // The usual case: the record is rebuilt in full and replaces the stored one, so a change to
    // any field needs only this one call.
    if (!m_keepUnreadable) {
        store.setStringForKey(BUBBLE_SAVE_KEY, buildSaveRecord());
        return;
    }
    // Both in one transaction: the file never holds the new record without the old one's copy.
    engine::log("DATA: keeping the unreadable save record under \"%s\"", UNREADABLE_SAVE_KEY);
    store.setStringsForKeys(
        {{UNREADABLE_SAVE_KEY, m_unreadableRecord}, {BUBBLE_SAVE_KEY, buildSaveRecord()}});
    // Cleared once the copy is stored, so later saves write only the normal record and do not
    // touch the copy again.
    m_keepUnreadable = false;
    m_unreadableRecord.clear();
}

// ---------------------------------------------------------------------------------------------
// Level definitions

LevelConfig* DataCenter::getLevelConfig(int level) {
    // A cached definition is returned as it is, edits in memory included. The map owns it, so
    // callers must not delete the pointer.
    auto found = m_levelConfigs.find(level);
    if (found != m_levelConfigs.end()) {
        return found->second.get();
    }
    loadOneConfig(level);
    // loadOneConfig() files the definition under the number that its text gave, so the result is
    // looked up again instead of being taken for granted.
    found = m_levelConfigs.find(level);
    if (found != m_levelConfigs.end()) {
        return found->second.get();
    }
    engine::log("LEVEL: level %d has no definition; the default one stands in", level);
    auto config = std::make_unique<LevelConfig>();
    config->setLevelID(level);
    config->setMaxScore(2000);
    config->setMaxUseBubble(50);
    config->setBubbleMarix({});
    LevelConfig* result = config.get();
    m_levelConfigs.emplace(level, std::move(config));
    return result;
}

LevelConfig* DataCenter::getLevelConfig() {
    return getLevelConfig(getPlayLevelID());
}

std::string DataCenter::editedCopyKey(int level) {
    return engine::format("LEVELCONFIG%d", level);
}

std::unique_ptr<LevelConfig> DataCenter::parseLevelText(const std::string& text, int level) {
    // Text that cannot be read gives null and no half-filled definition, which lets
    // loadOneConfig() move on to its next source.
    const std::optional<LevelText::Fields> fields = LevelText::read(text, level);
    if (!fields) {
        return nullptr;
    }
    auto config = std::make_unique<LevelConfig>();
    config->setLevelID(fields->id);
    config->setMaxScore(fields->maxScore);
    config->setMaxUseBubble(fields->maxUseBubble);
    config->setWinWay(static_cast<_BUBBLE_WIN_WAY>(fields->winWay));
    config->setPlayType(static_cast<_BUBBLE_PLAY_TYPE>(fields->playType));
    config->setBubbleMarix(fields->bubbles);
    if (fields->appointBubbles) {
        config->setAppointBubbles(*fields->appointBubbles);
    }
    return config;
}

void DataCenter::loadOneConfig(int level) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string fullPath =
        files.fullPathForFilename(engine::format("missions/level_%d.txt", level));
    const std::string edited =
        engine::KeyValueStore::getInstance().getStringForKey(editedCopyKey(level), "");
    // The edited copy in the store is tried first and the shipped file only when that gives
    // nothing. If neither can be read, the map stays unchanged and getLevelConfig() supplies the
    // default.
    std::unique_ptr<LevelConfig> config = parseLevelText(edited, level);
    // An edited copy that cannot be read must not hide the shipped level.
    if (!config && !edited.empty()) {
        engine::log("LEVEL: edited copy of level %d unreadable; reading the shipped file", level);
    }
    if (!config && !fullPath.empty()) {
        config = parseLevelText(files.getStringFromFile(fullPath), level);
    }
    if (!config) {
        return;
    }
    const int id = config->getLevelID();
    // emplace keeps a definition already held for this number, so pointers handed out earlier stay
    // valid and edits in memory are not lost.
    m_levelConfigs.emplace(id, std::move(config));
}

std::string DataCenter::writeLevelBody(int level, const LevelConfig& config) {
    LevelText::Fields fields;
    fields.id = level;
    // Texts carry the limit plus ten, as the shipped files do, so a saved copy read again
    // keeps its shots (setMaxUseBubble keeps the stored limit at most INT_MAX - 10).
    fields.maxUseBubble = config.getMaxUseBubble() + 10;
    fields.maxScore = config.getMaxScore();
    fields.winWay = config.getWinWay();
    fields.playType = config.getPlayType();
    if (config.isBubbleAppoint()) {
        fields.appointBubbles = config.getAppointBubbles();
    }
    fields.bubbles = config.bubbleMatrix();
    return LevelText::body(fields);
}

std::string DataCenter::writeLevelText(int level, const LevelConfig& config) {
    // The closing brace is added here, not in the body, because saveConfig() hands the bare bodies
    // to LevelText::combined().
    return writeLevelBody(level, config) + "     }\n";
}

std::string DataCenter::saveOneConfig(int level) {
    // What is written is the definition in memory with its unsaved changes; getLevelConfig() falls
    // back to a default, so there is always one to write.
    const std::string text = writeLevelText(level, *getLevelConfig(level));
    engine::log("%s", text.c_str());
    engine::KeyValueStore::getInstance().setStringForKey(editedCopyKey(level), text);
    loadOneConfig(level);
    return text;
}

std::string DataCenter::saveConfig() {
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        // Levels already in memory keep their present state, so the combined text carries edits
        // that were not saved singly. A level that cannot be read is left out unless its default
        // was cached before.
        loadOneConfig(level);
    }
    std::vector<std::string> bodies;
    bodies.reserve(m_levelConfigs.size());
    for (const auto& [level, config] : m_levelConfigs) {
        bodies.push_back(writeLevelBody(level, *config));
    }
    const std::string text = LevelText::combined(bodies);
    engine::log("%s", text.c_str());
    // This key holds the combined text only; loadOneConfig() reads the per-level keys, so saving
    // here does not change which definition a level gets.
    engine::KeyValueStore::getInstance().setStringForKey("LEVELCONFIG", text);
    return text;
}

// ---------------------------------------------------------------------------------------------
// Level bookkeeping

LevelData& DataCenter::levelData(int level) {
    // Creates an empty record on the first request, so asking changes m_levels. findLevelData() is
    // the way to look without creating one.
    return m_levels.try_emplace(level, LevelData{level}).first->second;
}

const LevelData* DataCenter::findLevelData(int level) const {
    auto found = m_levels.find(level);
    return found == m_levels.end() ? nullptr : &found->second;
}

bool DataCenter::playLevel(int level) {
    // Lives are asked for through getLifeNum(), so one that has fallen due since the last call
    // counts. No life is taken here: lostLevel() takes it.
    if (isLevelLocked(level) || getLifeNum() < 1) {
        return false;
    }
    LevelData& record = levelData(level);
    bump(record.playTimes);
    bump(record.tryTimes);
    bump(m_playTimes);
    saveData();
    // Clears the result of the previous level, so neither its score nor its coins show up in this
    // one, and raiseWin() has nothing to raise until winLevel() runs.
    m_lastWin = LastWin{};
    m_raisableWin = 0;
    umeng::MobClickCpp::startLevel(levelText(level).c_str());
    return true;
}

void DataCenter::winLevel(int level, int stars, unsigned long score, int shotsUsed) {
    if (isLevelLocked(level)) {
        return;
    }
    LevelData& record = levelData(level);
    bump(record.winTimes);
    m_raisableWin = 0;  // a new win: what it pays starts from nothing
    keepBestOfWin(record, stars, score);
    // 0 means that no shot count is stored yet, so the first win sets it; after that only a win
    // with fewer shots does.
    if (record.useBubble == 0 || record.useBubble > shotsUsed) {
        record.useBubble = shotsUsed;
    }
    // Only a win on the highest unlocked level opens the next one: with level 7 unlocked, winning
    // 7 makes it 8, while winning 5 again changes nothing.
    if (level == m_currentLevel) {
        bump(m_currentLevel);
    }
    // Set only after keepBestOfWin(), which would otherwise count coins of an earlier win of the
    // same level as part of this one.
    m_raisableWin = level;
    saveData();

    umeng::MobClickCpp::finishLevel(levelText(level).c_str());
    const std::map<std::string, std::string> attributes{
        {"levelID", levelText(level)},
        {"winStar", engine::format("%d", stars)},
        {"winScore", engine::format("%lu", score)},
        {"useBubble", engine::format("%d", shotsUsed)},
        {"tryTimes", engine::format("%d", record.tryTimes)},
        {"lostTimes", engine::format("%d", record.lostTimes)},
    };
    umeng::MobClickCpp::event(engine::format("LEVEL_WIN_%d", level).c_str(), &attributes, 0);
    // Reports the level after the one just won, even when an old level was replayed; the test
    // keeps the sum from overflowing.
    umeng::MobClickCpp::setUserLevel(level < INT_MAX ? level + 1 : level);
}

void DataCenter::raiseWin(int level, int stars, unsigned long score) {
    // No win to raise (a level played locked, as a developer start plays it, records none).
    if (level == 0 || m_raisableWin != level) {
        return;
    }
    // Runs the same bookkeeping as the win, but with m_raisableWin still set, so only the
    // additional stars are paid and the coins are added up in m_lastWin.
    keepBestOfWin(levelData(level), stars, score);
    saveData();
}

void DataCenter::keepBestOfWin(LevelData& record, int stars, unsigned long score) {
    const auto score32 = static_cast<unsigned int>(score);
    // Must be worked out before starNum is raised below, or no star would ever count as new. With
    // a best of 1, a win with 2 stars pays for one star; raising it to 3 pays for one more, and
    // m_lastWin then shows the coins of both.
    const unsigned int paid =
        COINS_PER_NEW_STAR * static_cast<unsigned int>(newStars(record.starNum, stars));
    earnCoins(paid);
    // A raise adds to what the win itself paid.
    const unsigned int paidBefore =
        m_raisableWin == record.levelID && m_lastWin.level == record.levelID ? m_lastWin.coins : 0;
    if (stars > record.starNum) {
        record.starNum = stars;
    }
    if (score32 > record.maxScore) {
        record.maxScore = score32;
    }
    // Holds the stars and score of this win, even when the stored best is higher.
    m_lastWin = LastWin{record.levelID, score32, stars, paidBefore + paid};
}

void DataCenter::lostLevel(int level) {
    LevelData& record = levelData(level);
    // Counted before consumeOneLife(), whose save then carries the new number too.
    bump(record.lostTimes);
    // Only the level is filled in; playLevel() has already emptied the score, stars and coins.
    m_lastWin.level = level;
    m_raisableWin = 0;
    consumeOneLife();
    const std::map<std::string, std::string> attributes{
        {"levelID", levelText(level)},
        {"tryTimes", engine::format("%d", record.tryTimes)},
        {"lostTimes", engine::format("%d", record.lostTimes)},
    };
    umeng::MobClickCpp::event(engine::format("LEVEL_LOST_%d", level).c_str(), &attributes, 0);
    umeng::MobClickCpp::failLevel(levelText(level).c_str());
}

bool DataCenter::isLevelLocked(int level) const {
    return level > m_currentLevel;
}

int DataCenter::getGameLevel() const {
    return m_currentLevel;
}

int DataCenter::getLevelStar(int level) {
    // A level without a record gets an empty one here.
    return levelData(level).starNum;
}

int DataCenter::getLevelAimNum(int level) {
    return getLevelConfig(level)->getBoneCount();
}

DataCenter::LastWin DataCenter::getLastWin() const {
    return m_lastWin;
}

void DataCenter::playNextLevel() {
    // The level to play lives in memory only and is not part of the saved record. No upper limit
    // is checked here.
    setPlayLevelID(getPlayLevelID() + 1);
}

int DataCenter::getPlayTimes() const {
    return m_playTimes;
}

std::string DataCenter::getLevelBg(int scene) const {
    return engine::format("imgs/bg/bubble_bg_bg%d.jpg", scene);
}

// ---------------------------------------------------------------------------------------------
// Switches, language, editor

bool DataCenter::getMusicOn() const {
    return m_musicOn;
}

bool DataCenter::getEffectOn() const {
    return m_effectOn;
}

void DataCenter::switchMusic() {
    // AudioManager::switchMusic() keeps a copy of this switch and calls here after flipping it, so
    // a call from elsewhere would set the two apart.
    m_musicOn = !m_musicOn;
    saveData();
}

void DataCenter::switchEffect() {
    m_effectOn = !m_effectOn;
    saveData();
}

int DataCenter::getLan() const {
    return m_language;
}

void DataCenter::changeLan() {
    // Steps round the circle 0, 1, 19, 8, 9 and back to 0; any other code stays as it is. The
    // choice is not saved, so a restart goes by the device again.
    switch (m_language) {
        case 0:
            m_language = 1;
            break;
        case 1:
            m_language = 19;
            break;
        case 19:
            m_language = 8;
            break;
        case 8:
            m_language = 9;
            break;
        case 9:
            m_language = 0;
            break;
        default:
            break;
    }
}

bool DataCenter::isEditMode() const {
    return m_editMode;
}

void DataCenter::setEditMode() {
    // A toggle despite its name: a second call leaves edit mode.
    m_editMode = !m_editMode;
}

void DataCenter::sendInfoToEmail() {
    if (!HostActivity::hasSendInfoToAdmin()) {
        engine::log("Java static function is not live");
        return;
    }
    // Building the text also stores it, so without the host function neither happens.
    HostActivity::sendInfoToAdmin(saveConfig());
}

// ---------------------------------------------------------------------------------------------
// Lives

int DataCenter::getLifeNum() {
    if (m_lifeNum >= MAX_LIFE) {
        return m_lifeNum;
    }
    const long long now = engine::Device::now();
    long long clock = m_lastGetLifeTime;
    // Nothing is due, or the device's clock was set back; recovery waits until the time passes the
    // stored one again.
    if (now - clock <= 0) {
        return m_lifeNum;
    }
    const int before = m_lifeNum;
    const int periods = static_cast<int>(RECOVER_PERIODS.size());
    int rounds = 0;
    for (; rounds < periods; ++rounds) {
        if (m_lifeNum >= MAX_LIFE) {
            m_lastRecoverIndex = -1;
            break;
        }
        const int next = (m_lastRecoverIndex + 1) % periods;
        // A life comes only when more than its period has passed. With periods of 10, 20 and 30,
        // say, and 35 elapsed, the first life uses 10 and the second 20; the remaining 5 do not
        // reach 30, so the loop stops.
        if (RECOVER_PERIODS[static_cast<size_t>(next)] >= now - clock) {
            break;
        }
        ++m_lifeNum;
        m_lastRecoverIndex = next;
        clock += RECOVER_PERIODS[static_cast<size_t>(next)];
    }
    // When the very last round fills the lives, the test at the top of the loop is not reached
    // again, so the index is put back here.
    if (rounds == periods && m_lifeNum >= MAX_LIFE) {
        m_lastRecoverIndex = -1;
    }
    // Moves on by whole periods only, never to now, so the time already waited for the next life
    // is kept.
    m_lastGetLifeTime = clock;
    if (m_lifeNum != before) {
        saveData();
    }
    return m_lifeNum;
}

int DataCenter::getRecoverTime() {
    // This call also brings the clock and the index up to date, which the sum below relies on.
    if (getLifeNum() >= MAX_LIFE) {
        return 0;
    }
    const int periods = static_cast<int>(RECOVER_PERIODS.size());
    const int next = (m_lastRecoverIndex + 1) % periods;
    const long long remaining =
        m_lastGetLifeTime + RECOVER_PERIODS[static_cast<size_t>(next)] - engine::Device::now();
    return clampToInt(remaining);
}

bool DataCenter::consumeOneLife() {
    if (getLifeNum() < 1) {
        return false;
    }
    // While lives are full the clock stands still, so an old time would give the lost life back at
    // once. When a recovery is already running, the clock is left alone and losing another life
    // does not restart the wait.
    if (m_lifeNum == MAX_LIFE && m_lastRecoverIndex == -1) {
        m_lastGetLifeTime = engine::Device::now();
    }
    --m_lifeNum;
    saveData();
    return true;
}

void DataCenter::recoverAllLife() {
    m_lifeNum = MAX_LIFE;
    m_lastGetLifeTime = engine::Device::now();
    // Back to the state of full lives, so the next life lost starts with the first period.
    m_lastRecoverIndex = -1;
    saveData();
}

bool DataCenter::tryMoreThanOneLife(BuyBostterListener* listener) {
    // One life is enough. Otherwise the shop opens and the answer is still false, since a purchase
    // is reported later through the listener.
    return getLifeNum() > 0 || openShop(listener, BUY_ITEM_LIFE);
}

void DataCenter::justBuyLife() {
    openShop(nullptr, BUY_ITEM_LIFE);
}

// ---------------------------------------------------------------------------------------------
// Coins and boosters

unsigned long DataCenter::getCoinNum() const {
    return m_coinNum;
}

void DataCenter::earnCoins(unsigned int amount) {
    // Stops at UINT_MAX instead of wrapping: 10 below the top, earning 25 gives UINT_MAX. It does
    // not save; winLevel() and raiseWin() do that afterwards.
    m_coinNum = amount > UINT_MAX - m_coinNum ? UINT_MAX : m_coinNum + amount;
}

int DataCenter::newStars(int best, int stars) {
    // Both counts are held within 0 and MAX_STARS, so an oversized stored value cannot distort the
    // pay. With MAX_STARS at 3, a best of 1 and a win of 3 give 2, and a best of 3 and a win of 2
    // give 0.
    const int earned = std::clamp(stars, 0, MAX_STARS) - std::clamp(best, 0, MAX_STARS);
    return earned > 0 ? earned : 0;
}

bool DataCenter::consumeCoin(int price) {
    const auto cost = static_cast<unsigned int>(price);
    // The balance is unsigned, so this test has to come before the subtraction, which would wrap
    // round to a huge number.
    if (m_coinNum < cost) {
        return false;
    }
    m_coinNum -= cost;
    saveData();
    return true;
}

bool DataCenter::consumeBooster(int& count, const char* analyticsName) {
    if (count < 1) {
        return false;
    }
    // `count` refers to one of the counters in this object, so the save that follows already
    // writes the lowered number.
    --count;
    saveData();
    umeng::MobClickCpp::use(analyticsName, 1, 0);
    return true;
}

void DataCenter::addBooster(int& count, int amount) {
    // The sum is made in 64 bits and then limited, so a full counter stays at INT_MAX.
    count = clampToInt(static_cast<long long>(count) + amount);
    saveData();
}

void DataCenter::setShopOpener(ShopOpener opener) {
    m_shopOpener = std::move(opener);
}

bool DataCenter::openShop(BuyBostterListener* listener, _BUY_ITEM_TYPE item) {
    if (m_shopOpener) {
        m_shopOpener(listener, item);
    }
    // False even when the shop did open: the tryConsume methods return it to say that no booster
    // was used now.
    return false;
}

int DataCenter::getRainbowBallCount() const {
    return m_colorfulCount;
}

void DataCenter::addRainbowBall(int count) {
    addBooster(m_colorfulCount, count);
}

bool DataCenter::consumeRainbowlBall() {
    return consumeBooster(m_colorfulCount, "USE_RAINBOW");
}

bool DataCenter::tryConsumeRainbowlBall(BuyBostterListener* listener) {
    // The shop is asked for only when the count is 0; otherwise the booster is used and the
    // listener hears nothing.
    return consumeRainbowlBall() || openShop(listener, BUY_ITEM_RAINBOW);
}

int DataCenter::getAddBubbleCount() const {
    return m_addBubbleCount;
}

void DataCenter::addAddBubble(int count) {
    addBooster(m_addBubbleCount, count);
}

bool DataCenter::consumeAddBubble() {
    return consumeBooster(m_addBubbleCount, "USE_ADDBUBBLE");
}

bool DataCenter::tryConsumeAddBubble(BuyBostterListener* listener) {
    return consumeAddBubble() || openShop(listener, BUY_ITEM_BUBBLE_BOX);
}

int DataCenter::getExchange3Count() const {
    return m_threeExchangeCount;
}

void DataCenter::addExchange3(int count) {
    addBooster(m_threeExchangeCount, count);
}

bool DataCenter::consumeExchange3() {
    return consumeBooster(m_threeExchangeCount, "USE_3EXCHANGE");
}

bool DataCenter::tryConsumeExchange3(BuyBostterListener* listener) {
    return consumeExchange3() || openShop(listener, BUY_ITEM_EXCHANGE3);
}
