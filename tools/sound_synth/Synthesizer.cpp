#include "Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace soundsynth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMinAttack = 0.001;  // an instant start would click
constexpr double kMinRelease = 0.003;
constexpr double kFadeIn = 0.002;
constexpr double kFadeOut = 0.010;
constexpr int kControlStep = 8;       // samples between filter coefficient updates
constexpr double kSnapDecay = 0.985;  // a crackle snap dies in about 1.5 ms
// Keeps the integrated triangle from drifting; slow enough not to bend even a bass note.
constexpr double kTriangleLeak = 0.99995;

// Removes the step of a naive saw or square edge, which would otherwise alias into hiss.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Topology-preserving state variable filter: stays stable while its cutoff sweeps.
class Svf {
public:
    void tune(double cutoff, double q, double rate) {
        const double fc = std::clamp(cutoff, 10.0, rate * 0.45);
        g_ = std::tan(std::numbers::pi * fc / rate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }

    double process(double in, FilterType type) {
        const double v3 = in - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (type) {
            case FilterType::LowPass:
                return v2;
            case FilterType::HighPass:
                return in - k_ * v1 - v2;
            case FilterType::BandPass:
                return k_ * v1;  // unity gain at the centre
            case FilterType::None:
                break;
        }
        return in;
    }

private:
    double g_ = 0.0, k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Attack and decay to the sustain level while held, then a release from wherever it got to.
double envelope(const Voice& v, double t, double hold) {
    const double attack = std::max(v.attack, kMinAttack);
    auto held = [&](double x) {
        if (x < attack) {
            const double a = x / attack;
            return a * a * (3.0 - 2.0 * a);
        }
        if (x < attack + v.decay) {
            const double d = 1.0 - (x - attack) / v.decay;
            return v.sustain + (1.0 - v.sustain) * d * d;
        }
        return v.sustain;
    };
    if (t < hold) {
        return held(t);
    }
    const double release = std::max(v.release, kMinRelease);
    const double r = 1.0 - (t - hold) / release;
    return r > 0.0 ? held(hold) * r * r : 0.0;
}

// Karplus-Strong: a burst of noise circulating in a delay line, softened every pass. The
// two-point average delays by half a sample and the line holds whole samples, so an all-pass
// stage supplies the rest of the period; without it high strings play audibly flat or sharp.
class PluckedString {
public:
    PluckedString(double freq, double damping, Rng& rng) : damping_(damping) {
        const double period = std::max(Synthesizer::kRate / freq - 0.5, 2.2);
        const size_t n = static_cast<size_t>(period - 0.2);
        const double fraction = period - static_cast<double>(n);  // in [0.2, 1.2)
        allpass_ = (1.0 - fraction) / (1.0 + fraction);
        line_.resize(n);
        double mean = 0.0;
        for (double& s : line_) {
            s = rng.bipolar();
            mean += s;
        }
        mean /= static_cast<double>(n);
        for (double& s : line_) {
            s -= mean;
        }
    }

    double next() {
        const double out = line_[pos_];
        const double averaged = damping_ * 0.5 * (out + previous_);
        previous_ = out;
        const double shifted = allpass_ * averaged + apIn_ - allpass_ * apOut_;
        apIn_ = averaged;
        apOut_ = shifted;
        line_[pos_] = shifted;
        pos_ = (pos_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<double> line_;
    size_t pos_ = 0;
    double damping_;
    double allpass_ = 0.0;
    double previous_ = 0.0;
    double apIn_ = 0.0;
    double apOut_ = 0.0;
};

void applyEcho(Pcm& pcm, const Echo& echo, bool circular) {
    const size_t frames = pcm.frames();
    const size_t delay = static_cast<size_t>(std::lround(echo.delay * pcm.rate));
    if (delay == 0 || delay >= frames || echo.mix <= 0.0) {
        return;
    }
    const size_t ch = static_cast<size_t>(pcm.channels);
    for (size_t c = 0; c < ch; ++c) {
        std::vector<double> wet(frames, 0.0);
        // Going round twice lets the echoes of the end reach the start of a loop.
        const size_t passes = circular ? 2 : 1;
        for (size_t i = 0; i < frames * passes; ++i) {
            const size_t idx = i % frames;
            if (!circular && idx < delay) {
                continue;
            }
            const size_t from = (idx + frames - delay) % frames;
            wet[idx] = pcm.samples[from * ch + c] + echo.feedback * wet[from];
        }
        for (size_t f = 0; f < frames; ++f) {
            pcm.samples[f * ch + c] += static_cast<float>(echo.mix * wet[f]);
        }
    }
}

// Takes each channel's mean out. `Flat` subtracts it evenly; `Bell` along sin^2 (whose mean is
// one half), which leaves the first and last sample where they are: after the fades the ends
// stay silent and the offset still goes.
enum class OffsetShape { Flat, Bell };

void removeOffset(Pcm& pcm, OffsetShape shape) {
    const size_t ch = static_cast<size_t>(pcm.channels);
    const size_t frames = pcm.frames();
    if (frames < 2) {
        return;
    }
    for (size_t c = 0; c < ch; ++c) {
        double mean = 0.0;
        for (size_t f = 0; f < frames; ++f) {
            mean += pcm.samples[f * ch + c];
        }
        mean /= static_cast<double>(frames);
        for (size_t f = 0; f < frames; ++f) {
            double weight = 1.0;
            if (shape == OffsetShape::Bell) {
                const double w = std::sin(std::numbers::pi * static_cast<double>(f) /
                                          static_cast<double>(frames - 1));
                weight = 2.0 * w * w;
            }
            pcm.samples[f * ch + c] -= static_cast<float>(mean * weight);
        }
    }
}

void fadeEnds(Pcm& pcm) {
    const size_t ch = static_cast<size_t>(pcm.channels);
    const size_t frames = pcm.frames();
    const size_t in = std::min(frames, static_cast<size_t>(kFadeIn * pcm.rate));
    const size_t out = std::min(frames, static_cast<size_t>(kFadeOut * pcm.rate));
    for (size_t f = 0; f < in; ++f) {
        const double g = static_cast<double>(f) / static_cast<double>(in);
        for (size_t c = 0; c < ch; ++c) {
            pcm.samples[f * ch + c] *= static_cast<float>(g);
        }
    }
    for (size_t f = 0; f < out; ++f) {
        const double g = static_cast<double>(f) / static_cast<double>(out);
        for (size_t c = 0; c < ch; ++c) {
            pcm.samples[(frames - 1 - f) * ch + c] *= static_cast<float>(g);
        }
    }
}

// Adds a mono voice at `start` with equal-power panning; a circular mix wraps the tail.
void mix(Pcm& pcm, const std::vector<float>& voice, size_t start, double pan, bool circular) {
    const size_t ch = static_cast<size_t>(pcm.channels);
    const size_t frames = pcm.frames();
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    const double gains[2] = {ch == 1 ? 1.0 : std::cos(angle) * std::numbers::sqrt2,
                             std::sin(angle) * std::numbers::sqrt2};
    for (size_t i = 0; i < voice.size(); ++i) {
        size_t f = start + i;
        if (f >= frames) {
            if (!circular) {
                break;
            }
            f %= frames;
        }
        for (size_t c = 0; c < ch; ++c) {
            pcm.samples[f * ch + c] += static_cast<float>(voice[i] * gains[c]);
        }
    }
}

}  // namespace

std::vector<float> Synthesizer::renderVoice(const Voice& v, Rng& rng) {
    const size_t n = static_cast<size_t>(std::lround(v.length * kRate));
    std::vector<float> out(n, 0.0f);
    std::vector<double> shape(n, 0.0);
    if (n == 0) {
        return out;
    }
    const double release = std::max(v.release, kMinRelease);
    const double hold = std::max(0.0, v.length - release);
    const double dur = static_cast<double>(n) / kRate;

    std::optional<PluckedString> string;
    if (v.wave == Wave::Pluck) {
        string.emplace(v.pitch.at(0.0), v.damping, rng);
    }
    std::vector<Svf> formants(v.formants.size());
    Svf filter;
    double phase = 0.0;
    double snap = 0.0;
    double triangle = -1.0;  // the wave's value at phase 0
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / dur;
        if (i % kControlStep == 0) {
            for (size_t k = 0; k < formants.size(); ++k) {
                const double f = v.formants[k].freq.at(u);
                formants[k].tune(f, f / v.formants[k].bandwidth, kRate);
            }
            if (v.filter.type != FilterType::None) {
                filter.tune(v.filter.cutoff.at(u), v.filter.q, kRate);
            }
        }
        double freq = v.pitch.at(u);
        if (v.vibratoRate > 0.0) {
            freq *= std::pow(2.0, v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t) / 12.0);
        }
        const double dt = std::min(freq / kRate, 0.5);
        double s = 0.0;
        switch (v.wave) {
            case Wave::Sine:
                s = std::sin(kTwoPi * phase);
                break;
            case Wave::Square:
                // Centred on zero: a narrow pulse otherwise carries an offset that thumps with
                // every note.
                s = (phase < v.duty ? 1.0 : -1.0) + polyBlep(phase, dt) -
                    polyBlep(std::fmod(phase + 1.0 - v.duty, 1.0), dt) - (2.0 * v.duty - 1.0);
                break;
            case Wave::Saw:
                s = 2.0 * phase - 1.0 - polyBlep(phase, dt);
                break;
            case Wave::Triangle: {
                // The integral of a band-limited square: a plain triangle's corners fold high
                // harmonics of the top notes down into audible low tones.
                const double square = (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, dt) -
                                      polyBlep(std::fmod(phase + 0.5, 1.0), dt);
                triangle = triangle * kTriangleLeak + 4.0 * dt * square;
                s = triangle;
                break;
            }
            case Wave::Noise:
                s = rng.bipolar();
                break;
            case Wave::Crackle:
                // The pitch is the mean number of snaps per second; each snap is a tiny
                // burst of noise, not a lone sample, so it crackles instead of ticking.
                if (rng.unit() < freq / kRate) {
                    snap = 0.5 + 0.5 * rng.unit();
                }
                s = snap * rng.bipolar();
                snap *= kSnapDecay;
                break;
            case Wave::Pluck:
                s = string->next();
                break;
        }
        phase += dt;
        phase -= std::floor(phase);
        if (!formants.empty()) {
            double sum = 0.0;
            for (size_t k = 0; k < formants.size(); ++k) {
                sum += v.formants[k].gain * formants[k].process(s, FilterType::BandPass);
            }
            s = sum;
        }
        if (v.filter.type != FilterType::None) {
            s = filter.process(s, v.filter.type);
        }
        const double env = envelope(v, t, hold) * v.gain;
        shape[i] = env;
        out[i] = static_cast<float>(s * env);
    }
    // Noise and filters leave each note a small offset of its own. Taking it out along the
    // note's envelope keeps it inside the note: summed notes stay centred and silence between
    // them stays silent.
    double sum = 0.0;
    double weight = 0.0;
    for (size_t i = 0; i < n; ++i) {
        sum += out[i];
        weight += shape[i];
    }
    if (weight > 0.0) {
        const double offset = sum / weight;
        for (size_t i = 0; i < n; ++i) {
            out[i] -= static_cast<float>(offset * shape[i]);
        }
    }
    return out;
}

Pcm Synthesizer::renderEffect(const Recipe& recipe, Rng& rng) {
    Pcm pcm;
    pcm.rate = kRate;
    pcm.channels = recipe.channels;
    double end = 0.0;
    for (const Voice& v : recipe.voices) {
        end = std::max(end, v.at + v.length);
    }
    if (recipe.echo.delay > 0.0 && recipe.echo.mix > 0.0) {
        // Room for the echoes to die away under -50 dB.
        const double repeats = recipe.echo.feedback > 0.0
                                   ? std::ceil(std::log(0.003) / std::log(recipe.echo.feedback))
                                   : 1.0;
        end += recipe.echo.delay * repeats;
    }
    pcm.samples.assign(static_cast<size_t>(std::lround(end * kRate)) * pcm.channels, 0.0f);
    for (const Voice& v : recipe.voices) {
        mix(pcm, renderVoice(v, rng), static_cast<size_t>(std::lround(v.at * kRate)), v.pan, false);
    }
    applyEcho(pcm, recipe.echo, false);
    removeOffset(pcm, OffsetShape::Flat);
    fadeEnds(pcm);
    removeOffset(pcm, OffsetShape::Bell);
    return pcm;
}

Pcm Synthesizer::renderMusic(const Recipe& recipe, Rng& rng) {
    Pcm pcm;
    pcm.rate = kRate;
    pcm.channels = recipe.channels;
    const double spb = recipe.secondsPerBeat();
    const double seconds = recipe.bars * recipe.beatsPerBar * spb;
    pcm.samples.assign(static_cast<size_t>(std::lround(seconds * kRate)) * pcm.channels, 0.0f);
    for (const Track& track : recipe.tracks) {
        for (const Note& note : track.notes) {
            Voice v = track.instrument;
            v.length = note.beats * spb * track.gate + std::max(v.release, kMinRelease);
            v.gain *= track.gain;
            const size_t start = static_cast<size_t>(std::lround(note.beat * spb * kRate));
            const double pan = track.pan + v.pan;
            if (note.freqs.empty()) {
                mix(pcm, renderVoice(v, rng), start, pan, true);
                continue;
            }
            for (double f : note.freqs) {
                Voice pitched = v;
                // The note sets where the instrument's pitch curve starts; its shape stays.
                const double ratio = f / v.pitch.points.front();
                for (double& p : pitched.pitch.points) {
                    p *= ratio;
                }
                mix(pcm, renderVoice(pitched, rng), start, pan, true);
            }
        }
    }
    applyEcho(pcm, recipe.echo, true);
    removeOffset(pcm, OffsetShape::Flat);
    return pcm;
}

Pcm Synthesizer::render(const Recipe& recipe) {
    Rng rng(recipe.seed);
    return recipe.kind == SoundKind::Music ? renderMusic(recipe, rng) : renderEffect(recipe, rng);
}

}  // namespace soundsynth
