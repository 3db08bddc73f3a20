/*
 * Turns each reported call into one line of JSON and appends it to a file that is opened at the
 * first call worth writing. The first failure to open or write closes the file and sets a flag
 * that is not cleared again, so later calls return at once.
 */
#include "services/JsonlAnalyticsSink.h"

#include <utility>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace umeng {

JsonlAnalyticsSink::JsonlAnalyticsSink(std::string path) : m_path(std::move(path)) {}

JsonlAnalyticsSink::~JsonlAnalyticsSink() {
    if (m_file) {
        std::fclose(m_file);
    }
}

void JsonlAnalyticsSink::fail(const char* what) {
    if (!m_failed) {
        engine::log("ANALYTICS: cannot %s \"%s\"; reports are dropped", what, m_path.c_str());
    }
    m_failed = true;
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void JsonlAnalyticsSink::record(const std::string& call, const std::string& argsJson) {
    if (m_failed || call == "mainloop") {
        return;
    }
    if (!m_file) {
        // Append mode keeps the lines of earlier runs; binary mode keeps "\n" as a single byte on
        // every platform.
        m_file = std::fopen(m_path.c_str(), "ab");
        if (!m_file) {
            fail("open");
            return;
        }
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("time");
    writer.Int64(static_cast<int64_t>(engine::Device::now()));
    writer.Key("call");
    writer.String(call.c_str(), static_cast<rapidjson::SizeType>(call.size()));
    // RawValue copies the text without quoting or checking it, so a malformed argsJson would spoil
    // the whole line. An empty one is written as {}.
    writer.Key("args");
    // The arguments are already a JSON object made by MobClickCpp.
    writer.RawValue(argsJson.empty() ? "{}" : argsJson.c_str(),
                    argsJson.empty() ? 2 : argsJson.size(), rapidjson::kObjectType);
    writer.EndObject();
    std::string line(buffer.GetString(), buffer.GetSize());
    line += '\n';
    // Flushing after each line hands it to the system at once, and a full disk shows up here
    // rather than at closing.
    if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size() ||
        std::fflush(m_file) != 0) {
        fail("write");
    }
}

}  // namespace umeng
