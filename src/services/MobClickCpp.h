#pragma once

#include <map>
#include <memory>
#include <string>

#include "services/AnalyticsSink.h"

namespace umeng {

// The analytics service: fire-and-forget calls, each handed to the installed sink as a call
// name and a compact JSON object of its arguments. Until a sink is installed nothing is kept.
//
// Arguments per call:
//   mainloop                        {"dt":<seconds>}
//   doNotCallItFromYourCode         {"appKey":"...","channel":"..."}
//   applicationDidEnterBackground   {}
//   applicationWillEnterForeground  {}
//   startLevel/finishLevel/failLevel {"level":"<decimal text>"}
//   event                           {"name":"...","attributes":{...},"counter":<int>}
//   setUserLevel                    {"level":<int>}
//   use                             {"item":"...","amount":<int>,"price":<double>}
class MobClickCpp {
public:
    static void mainloop(float dt);
    static void doNotCallItFromYourCode(const char* appKey, const char* channel);
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    static void startLevel(const char* level);
    static void finishLevel(const char* level);
    static void failLevel(const char* level);
    static void event(const char* name, const std::map<std::string, std::string>* attributes,
                      int counter);
    static void setUserLevel(int level);
    static void use(const char* item, int amount, double price);

    // A null sink restores the default, which records nothing.
    static void setSink(std::unique_ptr<AnalyticsSink> sink);
    static AnalyticsSink* getSink();
};

}  // namespace umeng
