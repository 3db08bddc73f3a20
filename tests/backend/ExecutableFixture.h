#pragma once

// Runs the real bubble executable the way a player or a script would, each test in a folder of
// its own with the data folder inside it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace blackbox {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A screenshot that is not blank: 640 x 1136, many colours, none covering a third of it.
inline void expectNotBlank(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr) << png;
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(shot->h, 1136);
    std::map<std::uint32_t, int> colours;
    int samples = 0;
    for (int y = 0; y < shot->h; y += 8) {
        const auto* row = static_cast<const std::uint32_t*>(shot->pixels) + y * (shot->pitch / 4);
        for (int x = 0; x < shot->w; x += 8) {
            ++colours[row[x] & 0xf0f0f0f0u];  // near colours count as one
            ++samples;
        }
    }
    SDL_FreeSurface(shot);
    int most = 0;
    for (const auto& [colour, count] : colours) most = std::max(most, count);
    EXPECT_GT(colours.size(), 200u) << png;
    EXPECT_LT(most, samples / 3) << png << ": one colour covers a third of the screen";
}

class ExecutableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        binary_ = fs::path(BUBBLE_BINARY_DIR) / "bubble";
        ASSERT_TRUE(fs::exists(binary_)) << "build the bubble target first: " << binary_;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / "bubble-executable-tests" / std::to_string(getpid()) /
               (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        engine::KeyValueStore::getInstance().openInMemory();
        fs::remove_all(dir_.parent_path());
    }

    // Puts `value` under `key` in the data folder's store, before a run.
    void storeKey(const std::string& key, const std::string& value) {
        fs::create_directories(dir_ / "data");
        engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
        ASSERT_TRUE(store.openFile((dir_ / "data" / "bubble.sqlite").string()));
        store.setStringForKey(key, value);
        store.openInMemory();
    }

    // A scene dump (--dump) the runs wrote into the test's folder, parsed.
    rapidjson::Document dump(const std::string& file) {
        rapidjson::Document doc;
        doc.Parse(slurp(dir_ / file).c_str());
        EXPECT_TRUE(doc.IsObject()) << file;
        return doc;
    }
    // The first node of a dump, depth first, that `match` accepts; null when none does.
    template <typename Match>
    static const rapidjson::Value* findMatch(const rapidjson::Value& node, const Match& match) {
        if (node.IsObject() && match(node))
            return &node;
        if (!node.IsObject() || !node.HasMember("children") || !node["children"].IsArray())
            return nullptr;
        for (const auto& child : node["children"].GetArray()) {
            if (const rapidjson::Value* found = findMatch(child, match))
                return found;
        }
        return nullptr;
    }
    // The first node of a dump, depth first, with that name; null when there is none.
    static const rapidjson::Value* findIn(const rapidjson::Value& node, const std::string& name) {
        return findMatch(node,
                         [&name](const rapidjson::Value& n) { return field(&n, "name") == name; });
    }
    // A text field of a dumped node; empty when the node or the field is missing.
    static std::string field(const rapidjson::Value* node, const char* key) {
        return node != nullptr && node->HasMember(key) && (*node)[key].IsString()
                   ? (*node)[key].GetString()
                   : "";
    }

    // What the runs left under `key` in the data folder's store; empty when nothing.
    std::string stored(const std::string& key) {
        engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
        EXPECT_TRUE(store.openFile((dir_ / "data" / "bubble.sqlite").string()));
        std::string text = store.getStringForKey(key, "");
        store.openInMemory();
        return text;
    }

    // The player's record the run left in the data folder's store, parsed.
    rapidjson::Document save() {
        const std::string text = stored("BUBBLE_DATA");
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        EXPECT_TRUE(doc.IsObject()) << text;
        return doc;
    }

    // Runs `prefix bubble args` in the test's folder, with the data folder inside it unless
    // `dataDir` is false (then the args or the environment say where it is).
    Outcome run(const std::vector<std::string>& args, const std::string& prefix = "",
                bool dataDir = true) {
        std::string command = "cd " + quoted(dir_.string()) + " && " + prefix + " " +
                              quoted(binary_.string()) + (dataDir ? " --data-dir data" : "");
        for (const auto& a : args) command += " " + quoted(a);
        command += " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        Outcome o;
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = slurp(dir_ / "out.txt");
        o.err = slurp(dir_ / "err.txt");
        return o;
    }

    // Starts `bubble args` in the test's folder and returns at once: its pid. Its standard
    // error goes to `errFile` there, its output nowhere.
    pid_t start(const std::vector<std::string>& args, const std::string& errFile) {
        std::vector<std::string> words = {binary_.string()};
        words.insert(words.end(), args.begin(), args.end());
        const pid_t pid = fork();
        if (pid == 0) {
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            if (chdir(dir_.c_str()) != 0 || !std::freopen(errFile.c_str(), "w", stderr) ||
                !std::freopen("/dev/null", "w", stdout))
                _exit(127);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }
    // Whether `check` holds within a minute: for real processes, which run on their own time.
    template <typename Check>
    static bool within(const Check& check) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!check()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // Waits (a minute at most) for a process `start` made to end by itself; its status, or -1
    // when it had to be killed.
    static int waitFor(pid_t pid) {
        int status = 0;
        if (within([&] { return waitpid(pid, &status, WNOHANG) == pid; }))
            return status;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }

    fs::path binary_;
    fs::path dir_;
};

}  // namespace blackbox
