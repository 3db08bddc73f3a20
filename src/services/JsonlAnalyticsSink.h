#pragma once

#include <cstdio>
#include <string>

#include "services/AnalyticsSink.h"

namespace umeng {

// Appends one line per call to a file: {"time":<unix s>,"call":"...","args":{...}}. The frame
// tick (mainloop) is not written: it carries no report and would flood the file. A file that
// cannot be opened or written is logged once and then ignored; the game never notices.
class JsonlAnalyticsSink : public AnalyticsSink {
public:
    explicit JsonlAnalyticsSink(std::string path);
    ~JsonlAnalyticsSink() override;
    JsonlAnalyticsSink(const JsonlAnalyticsSink&) = delete;
    JsonlAnalyticsSink& operator=(const JsonlAnalyticsSink&) = delete;

    void record(const std::string& call, const std::string& argsJson) override;

private:
    void fail(const char* what);

    std::string m_path;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
};

}  // namespace umeng
