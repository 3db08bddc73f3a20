#pragma once

#include <string>
#include <vector>

namespace soundsynth {

enum class Wave { Sine, Square, Saw, Triangle, Noise, Crackle, Pluck };
enum class FilterType { None, LowPass, HighPass, BandPass };
enum class SoundKind { Effect, Music };

// A value that moves through evenly spaced breakpoints over a voice's length.
struct Curve {
    std::vector<double> points;
    bool exponential = true;  // glide in log space: the ear hears pitch and cutoff that way

    bool empty() const { return points.empty(); }
    double at(double t) const;  // t in [0, 1]
};

struct Filter {
    FilterType type = FilterType::None;
    Curve cutoff;
    double q = 0.707;
};

struct Formant {
    Curve freq;
    double bandwidth = 100.0;
    double gain = 1.0;
};

// One synthesised event. Music instruments are voices without a start or a pitch of their own.
struct Voice {
    double at = 0.0;
    double length = 0.1;  // seconds, release included
    Wave wave = Wave::Sine;
    Curve pitch{{440.0}, true};
    double duty = 0.5;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;  // semitones
    double gain = 1.0;
    double pan = 0.0;  // -1 left .. 1 right
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;
    double release = 0.05;
    double damping = 0.996;  // plucked string energy kept per period
    Filter filter;
    std::vector<Formant> formants;
};

struct Echo {
    double delay = 0.0;  // seconds; 0 turns the echo off
    double feedback = 0.3;
    double mix = 0.25;
};

// A played note in a music track, already placed in time.
struct Note {
    double beat = 0.0;
    double beats = 1.0;
    std::vector<double> freqs;  // several for a chord, none for a pitch-less hit
};

struct Track {
    Voice instrument;
    double gain = 1.0;
    double pan = 0.0;
    double gate = 0.9;  // part of each note's length that is held before the release
    std::vector<Note> notes;
};

struct Recipe {
    SoundKind kind = SoundKind::Effect;
    int channels = 1;
    unsigned long long seed = 1;
    Echo echo;
    std::vector<Voice> voices;  // effects
    double tempo = 120.0;       // music
    int beatsPerBar = 4;
    int bars = 8;
    std::vector<Track> tracks;

    double secondsPerBeat() const { return 60.0 / tempo; }

    // Parses a recipe text. On failure returns false and says why in `error`.
    static bool parse(const std::string& json, Recipe& out, std::string& error);
};

// "A4" -> 440, "C#5", "Bb3"; false for anything else.
bool noteFrequency(const std::string& name, double& freq);

}  // namespace soundsynth
