/*
 * Copies each call to the end of a growing list.
 */
#include "services/RecordingAnalyticsSink.h"

namespace umeng {

void RecordingAnalyticsSink::record(const std::string& call, const std::string& argsJson) {
    m_calls.push_back({call, argsJson});
}

}  // namespace umeng
