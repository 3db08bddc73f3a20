#pragma once

#include <chrono>

// A progress bar on standard error, drawn only when that is a terminal.
class LabProgress {
public:
    LabProgress(int total, bool wanted);
    void advance();
    // Clears the bar.
    void finish();

private:
    void draw() const;

    int total_;
    int done_ = 0;
    bool shown_;
    std::chrono::steady_clock::time_point start_;
};
