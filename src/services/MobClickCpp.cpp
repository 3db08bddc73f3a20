/*
 * Packs the arguments of each analytics call into a JSON object and passes it, with the call's
 * name, to the one installed sink. The public methods supply small functions that write their own
 * fields, while report adds the braces around them and delivers the result. Delivery happens
 * before the call returns, so pointer arguments need to live only that long.
 */
#include "services/MobClickCpp.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace umeng {

namespace {

// The slot is built on first use, so it is ready even for a call made while other globals are
// still being constructed.
std::unique_ptr<AnalyticsSink>& sinkSlot() {
    static std::unique_ptr<AnalyticsSink> sink;
    return sink;
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void key(Writer& writer, const char* name) {
    writer.Key(name);
}

// A null string is written as "", since the writer needs a real pointer.
void text(Writer& writer, const char* value) {
    writer.String(value ? value : "");
}

template <typename Fill>
void report(const char* call, Fill fill) {
    AnalyticsSink* sink = sinkSlot().get();
    // Without a sink the function returns before fill runs, so an unheard call costs no JSON work.
    if (!sink) {
        return;
    }
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    fill(writer);
    writer.EndObject();
    sink->record(call, std::string(buffer.GetString(), buffer.GetSize()));
}

void reportLevel(const char* call, const char* level) {
    report(call, [level](Writer& w) {
        key(w, "level");
        text(w, level);
    });
}

}  // namespace

void MobClickCpp::mainloop(float dt) {
    report("mainloop", [dt](Writer& w) {
        key(w, "dt");
        w.Double(static_cast<double>(dt));
    });
}

void MobClickCpp::doNotCallItFromYourCode(const char* appKey, const char* channel) {
    report("doNotCallItFromYourCode", [appKey, channel](Writer& w) {
        key(w, "appKey");
        text(w, appKey);
        key(w, "channel");
        text(w, channel);
    });
}

void MobClickCpp::applicationDidEnterBackground() {
    report("applicationDidEnterBackground", [](Writer&) {});
}

void MobClickCpp::applicationWillEnterForeground() {
    report("applicationWillEnterForeground", [](Writer&) {});
}

void MobClickCpp::startLevel(const char* level) {
    reportLevel("startLevel", level);
}

void MobClickCpp::finishLevel(const char* level) {
    reportLevel("finishLevel", level);
}

void MobClickCpp::failLevel(const char* level) {
    reportLevel("failLevel", level);
}

void MobClickCpp::event(const char* name, const std::map<std::string, std::string>* attributes,
                        int counter) {
    report("event", [name, attributes, counter](Writer& w) {
        key(w, "name");
        text(w, name);
        key(w, "attributes");
        // The attributes object is written even for a null map, so readers find the key in every
        // event. For example, name "buy", one attribute "id" = "3" and counter 2 give
        // {"name":"buy","attributes":{"id":"3"},"counter":2}.
        w.StartObject();
        if (attributes) {
            for (const auto& [attrName, value] : *attributes) {
                // Passing the sizes keeps names and values whole even if they contain a zero byte.
                w.Key(attrName.c_str(), static_cast<rapidjson::SizeType>(attrName.size()));
                w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
            }
        }
        w.EndObject();
        key(w, "counter");
        w.Int(counter);
    });
}

void MobClickCpp::setUserLevel(int level) {
    report("setUserLevel", [level](Writer& w) {
        key(w, "level");
        w.Int(level);
    });
}

void MobClickCpp::use(const char* item, int amount, double price) {
    report("use", [item, amount, price](Writer& w) {
        key(w, "item");
        text(w, item);
        key(w, "amount");
        w.Int(amount);
        key(w, "price");
        w.Double(price);
    });
}

void MobClickCpp::setSink(std::unique_ptr<AnalyticsSink> sink) {
    // The slot owns the sink: replacing it destroys the old one, and pointers obtained earlier
    // from getSink then dangle.
    sinkSlot() = std::move(sink);
}

AnalyticsSink* MobClickCpp::getSink() {
    return sinkSlot().get();
}

}  // namespace umeng
