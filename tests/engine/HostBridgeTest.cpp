/*
 * Tests the table that finds a C++ callback by class name, method name and signature, and runs it
 * with a list of string arguments. The bridge is a singleton and the callbacks hold references to
 * test locals, so the fixture clears it before and after each test. Tests register callbacks, call
 * them by name, and judge by the return value and by what the callbacks recorded.
 */
#include "engine/device/HostBridge.h"

#include <gtest/gtest.h>

using engine::HostBridge;

namespace {

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { bridge.clear(); }
    void TearDown() override { bridge.clear(); }
    HostBridge& bridge = HostBridge::getInstance();
};

TEST_F(HostBridgeTest, MethodsAreFoundByClassNameAndSignatureTogether) {
    const std::string kHost = "org/game/Host";
    std::vector<std::string> calls;
    bridge.registerStaticMethod(kHost, "rateGame", "()V",
                                [&](const std::vector<std::string>&) { calls.push_back("rate"); });
    bridge.registerStaticMethod(kHost, "sendInfoToAdmin", "(Ljava/lang/String;)V",
                                [&](const std::vector<std::string>& args) {
                                    calls.push_back("send:" + (args.empty() ? "" : args[0]));
                                });

    struct Case {
        std::string className, method, signature;
        bool found;
    };
    const Case cases[] = {
        {kHost, "rateGame", "()V", true},
        {kHost, "sendInfoToAdmin", "(Ljava/lang/String;)V", true},
        {kHost, "rateGame", "(Ljava/lang/String;)V", false},  // wrong signature
        {kHost, "sendInfoToAdmin", "()V", false},
        {"org/game/Other", "rateGame", "()V", false},  // wrong class
        {kHost, "rategame", "()V", false},             // names are case-sensitive
        {"", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className + "." + c.method + c.signature);
        EXPECT_EQ(bridge.hasStaticMethod(c.className, c.method, c.signature), c.found);
        // The return value says whether a method was found. The argument is passed whatever the
        // signature says, and the rateGame callback simply ignores it.
        EXPECT_EQ(bridge.callStaticVoidMethod(c.className, c.method, c.signature, {"doc"}),
                  c.found);
    }
    // Two of the seven cases match, so two calls are recorded, in table order; the failed lookups
    // ran nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"rate", "send:doc"}));
}

TEST_F(HostBridgeTest, ReRegisteringReplacesAndClearRemovesEverything) {
    int version = 0;
    bridge.registerStaticMethod("C", "m", "()V", [&](const auto&) { version = 1; });
    bridge.registerStaticMethod("C", "m", "()V", [&](const auto&) { version = 2; });
    EXPECT_TRUE(bridge.callStaticVoidMethod("C", "m", "()V"));
    EXPECT_EQ(version, 2);
    bridge.clear();
    // Put back to zero so that a callback surviving clear() would show.
    version = 0;
    EXPECT_FALSE(bridge.callStaticVoidMethod("C", "m", "()V"));
    EXPECT_EQ(version, 0);
}

TEST_F(HostBridgeTest, AMethodMayReplaceItselfWhileRunning) {
    int runs = 0;
    bridge.registerStaticMethod("C", "once", "()V", [&](const std::vector<std::string>&) {
        ++runs;
        // Registering null takes the method away. This overwrites the entry whose callback is
        // running at that moment, so the bridge must keep the running function alive until it
        // returns; otherwise its captured references would be gone.
        bridge.registerStaticMethod("C", "once", "()V", nullptr);
    });
    // Still true, although the entry no longer exists when the call returns.
    EXPECT_TRUE(bridge.callStaticVoidMethod("C", "once", "()V"));
    EXPECT_FALSE(bridge.hasStaticMethod("C", "once", "()V"));
    EXPECT_FALSE(bridge.callStaticVoidMethod("C", "once", "()V"));
    EXPECT_EQ(runs, 1);
}

}  // namespace
