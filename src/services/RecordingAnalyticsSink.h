/*
 * Stores reported calls in order of arrival, so that a test can make calls, compare the list with
 * what it expects and clear it between cases.
 */
#pragma once

#include <string>
#include <vector>

#include "services/AnalyticsSink.h"

namespace umeng {

// Keeps every call in memory, for tests.
class RecordingAnalyticsSink : public AnalyticsSink {
public:
    struct Call {
        std::string call;
        std::string argsJson;
    };

    void record(const std::string& call, const std::string& argsJson) override;

    const std::vector<Call>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    std::vector<Call> m_calls;
};

}  // namespace umeng
