/*
 * Keeps a single line of standard error up to date as attempts finish, by starting each draw with
 * a carriage return and ending none with a newline.
 */
#include "LabProgress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {
constexpr int kBarWidth = 40;
}  // namespace

LabProgress::LabProgress(int total, bool wanted)
    : total_(total),
      shown_(wanted && isatty(STDERR_FILENO) != 0),
      start_(std::chrono::steady_clock::now()) {
    if (shown_)
        draw();
}

void LabProgress::advance() {
    ++done_;
    if (shown_)
        draw();
}

void LabProgress::draw() const {
    // Integer division rounds down: 3 of 8 attempts fill 15 of the 40 places. A total of zero
    // shows a full bar instead of dividing by zero.
    const int filled = total_ > 0 ? done_ * kBarWidth / total_ : kBarWidth;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_)
            .count();
    std::fprintf(stderr, "\r[%s%s] %d/%d attempts %lld:%02lld", std::string(filled, '#').c_str(),
                 std::string(kBarWidth - filled, '.').c_str(), done_, total_,
                 static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    std::fflush(stderr);
}

void LabProgress::finish() {
    // Writes 80 blanks over the bar, then returns to the first column.
    if (shown_)
        std::fprintf(stderr, "\r%*s\r", kBarWidth + 40, "");
}
