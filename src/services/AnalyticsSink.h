#pragma once

#include <string>

namespace umeng {

// Where analytics calls end up. argsJson is a compact JSON object of the call's arguments.
class AnalyticsSink {
public:
    virtual void record(const std::string& call, const std::string& argsJson) = 0;
    virtual ~AnalyticsSink() = default;
};

}  // namespace umeng
