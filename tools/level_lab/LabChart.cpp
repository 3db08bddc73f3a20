/*
 * Draws the summaries into an in-memory cairo image and saves it as a PNG at the end. Two plots
 * stand one above the other, percentages on top and shot counts below. Each is a Plot that turns a
 * level and a value into pixels, and they share one level axis so that a level sits at the same x
 * in both. The first and last entries of the list set that axis, so the levels must come in
 * ascending order. Colour, line width and dashes are state of the one drawing context, and what is
 * drawn later covers what came before.
 */
#include "LabChart.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kWidth = 1800;
constexpr int kHeight = 1000;
constexpr double kLeft = 90;
constexpr double kRight = 30;

struct Colour {
    double r, g, b;
};
constexpr Colour kCareful{0.18, 0.50, 0.88};
constexpr Colour kCareless{0.88, 0.39, 0.10};
constexpr Colour kLimit{0.55, 0.55, 0.55};
constexpr Colour kInk{0.42, 0.23, 0.06};
constexpr Colour kClear{0.37, 0.72, 1.0};
constexpr Colour kBones{0.80, 0.62, 0.35};
constexpr Colour kSteer{0.36, 0.72, 0.29};

// A plot area and the mapping of levels and values into it.
struct Plot {
    double top, bottom;
    double lowest, highest;
    int firstLevel, lastLevel;

    // The span is at least 1, so a single level does not divide by zero and lands on the left
    // edge. With levels 1 to 480, level 1 falls at 90 and level 480 at 1770.
    double x(double level) const {
        const double span = std::max(1, lastLevel - firstLevel);
        return kLeft + (level - firstLevel) / span * (kWidth - kLeft - kRight);
    }
    // Cairo's y grows downwards, so the lowest value sits at the bottom. In a plot from 70 to 520
    // with values 0 to 100, 80 falls at 520 - 0.8 * 450 = 160. The highest value must differ from
    // the lowest, as their difference is the divisor.
    double y(double value) const {
        return bottom - (value - lowest) / (highest - lowest) * (bottom - top);
    }
};

void setColour(cairo_t* cr, Colour c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Here y is the baseline. When centred, x is the middle of the visible glyphs, which is why the
// bearing is subtracted along with half the width; otherwise the text starts at x.
void text(cairo_t* cr, double x, double y, const std::string& s, double size, bool centred) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, centred ? x - e.width / 2 - e.x_bearing : x, y);
    cairo_show_text(cr, s.c_str());
}

// One value per level (skipped where `value` gives a negative), as a line.
void series(cairo_t* cr, const Plot& plot, const std::vector<LevelSummary>& levels,
            const std::function<double(const LevelSummary&)>& value, Colour c, double width,
            double alpha) {
    setColour(cr, c, alpha);
    cairo_set_line_width(cr, width);
    bool drawing = false;
    for (const LevelSummary& l : levels) {
        const double v = value(l);
        // A gap lifts the pen: the next value begins a new piece of line instead of being joined
        // across the missing levels.
        if (v < 0) {
            drawing = false;
            continue;
        }
        if (drawing)
            cairo_line_to(cr, plot.x(l.level), plot.y(v));
        else
            cairo_move_to(cr, plot.x(l.level), plot.y(v));
        drawing = true;
    }
    cairo_stroke(cr);
}

// The average over the ten levels around each level.
std::function<double(const LevelSummary&)> smoothed(
    const std::vector<LevelSummary>& levels, std::function<double(const LevelSummary&)> value) {
    // The list is captured by reference and must outlive the returned function; the value function
    // is copied.
    return [&levels, value](const LevelSummary& at) {
        double sum = 0;
        int n = 0;
        for (const LevelSummary& l : levels) {
            // The window goes by level number, from five below to four above, so holes in the list
            // do not widen it. At level 3 of a full list it holds only levels 1 to 7, and the sum
            // is divided by the number of values found.
            if (l.level >= at.level - 5 && l.level < at.level + 5 && value(l) >= 0) {
                sum += value(l);
                ++n;
            }
        }
        // With nothing to average the result is negative, which series() takes as a gap.
        return n > 0 ? sum / n : -1.0;
    };
}

void frame(cairo_t* cr, const Plot& plot, double step, const char* unit) {
    cairo_set_line_width(cr, 1);
    // The small allowance keeps rounding in the repeated additions from dropping the top line.
    for (double v = plot.lowest; v <= plot.highest + 1e-9; v += step) {
        setColour(cr, kInk, 0.15);
        cairo_move_to(cr, kLeft, plot.y(v));
        cairo_line_to(cr, kWidth - kRight, plot.y(v));
        cairo_stroke(cr);
        setColour(cr, kInk);
        char label[32];
        std::snprintf(label, sizeof label, "%.0f%s", v, unit);
        text(cr, kLeft - 60, plot.y(v) + 5, label, 14, false);
    }
    const int span = plot.lastLevel - plot.firstLevel;
    // Wider ranges get fewer labels. For levels 1 to 480 the span is 479 and the step 40, which
    // labels 1, 40, 80 and so on up to 480; the first level is labelled even when it is no
    // multiple of the step.
    const int levelStep = span > 200 ? 40 : span > 50 ? 10 : span > 20 ? 5 : 1;
    for (int level = plot.firstLevel; level <= plot.lastLevel; ++level) {
        if (level % levelStep != 0 && level != plot.firstLevel)
            continue;
        setColour(cr, kInk);
        text(cr, plot.x(level), plot.bottom + 36, std::to_string(level), 14, true);
    }
    setColour(cr, kInk);
    cairo_rectangle(cr, kLeft, plot.top, kWidth - kLeft - kRight, plot.bottom - plot.top);
    cairo_stroke(cr);
}

void legend(cairo_t* cr, double x, double y, Colour c, const char* label) {
    setColour(cr, c);
    cairo_rectangle(cr, x, y - 10, 26, 6);
    cairo_fill(cr);
    setColour(cr, kInk);
    text(cr, x + 34, y, label, 15, false);
}

}  // namespace

bool LabChart::write(const std::string& path, const std::vector<LevelSummary>& levels,
                     const std::string& title) {
    // The first and last levels are read below, so an empty list ends here and no picture is
    // written.
    if (levels.empty())
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1.0, 0.965, 0.88);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    setColour(cr, kInk);
    text(cr, kWidth / 2.0, 36, title, 22, true);

    const int first = levels.front().level;
    const int last = levels.back().level;
    const Plot wins{70, 520, 0, 100, first, last};
    frame(cr, wins, 20, "%");
    // The targets: levels 1 to 20 above 95 %, breathers above 80 %, nothing below 25 %.
    cairo_set_dash(cr, std::array<double, 2>{6, 6}.data(), 2, 0);
    for (double guide : {25.0, 40.0, 80.0, 95.0}) {
        setColour(cr, kInk, 0.45);
        cairo_move_to(cr, kLeft, wins.y(guide));
        cairo_line_to(cr, kWidth - kRight, wins.y(guide));
        cairo_stroke(cr);
    }
    // The dashes would otherwise carry over into the curves and boxes drawn from here on.
    cairo_set_dash(cr, nullptr, 0, 0);
    // A level without attempts gives a gap, not a win rate of 0 %.
    auto carefulWins = [](const LevelSummary& l) {
        return l.careful.attempts > 0 ? 100.0 * l.careful.winRate() : -1.0;
    };
    auto carelessWins = [](const LevelSummary& l) {
        return l.careless.attempts > 0 ? 100.0 * l.careless.winRate() : -1.0;
    };
    // The thin lines go first so that the thick averages lie on top of them.
    series(cr, wins, levels, carelessWins, kCareless, 1, 0.35);
    series(cr, wins, levels, carefulWins, kCareful, 1, 0.35);
    series(cr, wins, levels, smoothed(levels, carelessWins), kCareless, 3.5, 1);
    series(cr, wins, levels, smoothed(levels, carefulWins), kCareful, 3.5, 1);
    // The kind of each level, in a strip under the plot.
    const double tick = std::max(1.0, (kWidth - kLeft - kRight) / (last - first + 1));
    for (const LevelSummary& l : levels) {
        // Any kind other than "steer" or "bones" gets the colour of a clear level.
        setColour(cr, l.kind == "steer" ? kSteer : l.kind == "bones" ? kBones : kClear);
        // Cut to the plot's width at both ends.
        const double from = std::max<double>(kLeft, wins.x(l.level) - tick / 2);
        const double to = std::min<double>(kWidth - kRight, wins.x(l.level) + tick / 2);
        cairo_rectangle(cr, from, wins.bottom + 4, to - from, 12);
        cairo_fill(cr);
    }
    setColour(cr, kInk);
    text(cr, 20, wins.top - 14, "won attempts", 16, false);

    // The axis reaches at least 20 and is rounded up to a multiple of 20, so that the grid's last
    // line meets the top of the box: a largest limit of 47 gives 60.
    double highest = 20;
    for (const LevelSummary& l : levels) highest = std::max<double>(highest, l.shotLimit);
    highest = 20 * std::ceil(highest / 20);
    const Plot shots{600, 900, 0, highest, first, last};
    frame(cr, shots, 20, "");
    series(
        cr, shots, levels, [](const LevelSummary& l) { return double(l.shotLimit); }, kLimit, 1.5,
        1);
    // Without a win there is no median to show, so the level leaves a gap.
    series(
        cr, shots, levels,
        [](const LevelSummary& l) { return l.careless.wins > 0 ? l.careless.shotsMedian : -1.0; },
        kCareless, 1.5, 0.9);
    series(
        cr, shots, levels,
        [](const LevelSummary& l) { return l.careful.wins > 0 ? l.careful.shotsMedian : -1.0; },
        kCareful, 1.5, 0.9);
    setColour(cr, kInk);
    text(cr, 20, shots.top - 14, "median shots of a win, and the shot limit", 16, false);

    const double y = kHeight - 24;
    legend(cr, kLeft, y, kCareful, "careful bot");
    legend(cr, kLeft + 200, y, kCareless, "careless bot");
    legend(cr, kLeft + 400, y, kLimit, "shot limit");
    legend(cr, kLeft + 600, y, kClear, "clear level");
    legend(cr, kLeft + 800, y, kBones, "bones level");
    legend(cr, kLeft + 1000, y, kSteer, "steer level");
    setColour(cr, kInk);
    text(cr, kLeft + 1200, y, "dashed: 25, 40, 80 and 95 %; thick: ten-level average", 15, false);

    cairo_destroy(cr);
    // The image must be written before the surface is destroyed. A surface that could not be
    // created also makes this call fail, so the one check covers both cases.
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}
