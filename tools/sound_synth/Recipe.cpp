/*
 * Turns JSON text into a Recipe holding either effect voices or music tracks, and supplies the
 * note and curve maths that go with it. Recipe::parse checks the syntax, reads the settings common
 * to both kinds, then hands over to effectVoice or music; both fill voices through the same member
 * readers. Success is tracked only by the shared error string being empty, so it has to be cleared
 * before a Reader is used. The caller's recipe is assigned at the very end, which leaves it as it
 * was when parsing fails.
 */
#include "Recipe.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string_view>

namespace soundsynth {

namespace {

using Value = rapidjson::Value;

// Names are matched exactly, case included. The array size must equal the number of entries: a
// spare slot would hold an empty name, which matches the empty text that voice substitutes for a
// non-string value.
constexpr std::array<std::pair<std::string_view, Wave>, 7> kWaves{{
    {"sine", Wave::Sine},
    {"square", Wave::Square},
    {"saw", Wave::Saw},
    {"triangle", Wave::Triangle},
    {"noise", Wave::Noise},
    {"crackle", Wave::Crackle},
    {"pluck", Wave::Pluck},
}};

constexpr std::array<std::pair<std::string_view, FilterType>, 3> kFilters{{
    {"lowpass", FilterType::LowPass},
    {"highpass", FilterType::HighPass},
    {"bandpass", FilterType::BandPass},
}};

// Reads the members of one JSON object; the first problem met is kept with its path.
class Reader {
public:
    // Holds a reference to the caller's string, which must outlive the reader and start out empty,
    // since ok() treats any text in it as a failure.
    explicit Reader(std::string& error) : error_(error) {}

    bool ok() const { return error_.empty(); }

    // Later calls have no effect, so a reader may carry on after a problem and the message still
    // names the first one.
    void fail(const std::string& path, const std::string& what) {
        if (error_.empty()) {
            error_ = path + ": " + what;
        }
    }

    // An absent member is no error: `out` keeps the default or template value the caller put
    // there. It is written only after both checks pass, so a rejected value never reaches it.
    void number(const Value& obj, const char* key, const std::string& path, double& out, double min,
                double max) {
        if (!obj.HasMember(key)) {
            return;
        }
        const Value& v = obj[key];
        if (!v.IsNumber()) {
            fail(path + "." + key, "expected a number");
            return;
        }
        const double d = v.GetDouble();
        // Stated as a negated range so that NaN, which fails every comparison, is rejected too.
        // Both bounds are allowed values.
        if (!(d >= min && d <= max)) {
            std::ostringstream s;
            s << "value " << d << " outside " << min << ".." << max;
            fail(path + "." + key, s.str());
            return;
        }
        out = d;
    }

    void integer(const Value& obj, const char* key, const std::string& path, int& out, int min,
                 int max) {
        // Starting from the current value means an absent or rejected member leaves a whole number
        // here, which passes the test below and is written back unchanged. A value of 2.5 within
        // range gets through number() and is refused by the floor comparison.
        double d = out;
        number(obj, key, path, d, min, max);
        if (d != std::floor(d)) {
            fail(path + "." + key, "expected a whole number");
            return;
        }
        out = static_cast<int>(d);
    }

    // A frequency given as Hz or as a note name.
    bool frequency(const Value& v, const std::string& path, double& out) {
        if (v.IsNumber()) {
            out = v.GetDouble();
        } else if (v.IsString()) {
            if (!noteFrequency(v.GetString(), out)) {
                fail(path, std::string("unknown note \"") + v.GetString() + "\"");
                return false;
            }
        } else {
            fail(path, "expected Hz or a note name");
            return false;
        }
        // `out` already holds the value at this point, even one about to be refused, so callers
        // pass a local and copy it only on success. Both ends of the range are excluded.
        if (!(out > 0.0 && out < 22050.0)) {
            fail(path, "frequency outside 0..22050 Hz");
            return false;
        }
        return true;
    }

    void curve(const Value& obj, const char* key, const std::string& path, Curve& out) {
        if (!obj.HasMember(key)) {
            return;
        }
        const Value& v = obj[key];
        // Points gather in a local list, so one bad entry leaves the curve untouched. A single
        // value becomes a one-point curve, while ["A4", 880] becomes {440, 880}. The result
        // replaces earlier points instead of adding to them.
        std::vector<double> points;
        if (v.IsArray()) {
            if (v.Empty()) {
                fail(path + "." + key, "empty list");
                return;
            }
            for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
                double f = 0.0;
                if (!frequency(v[i], path + "." + key + "[" + std::to_string(i) + "]", f)) {
                    return;
                }
                points.push_back(f);
            }
        } else {
            double f = 0.0;
            if (!frequency(v, path + "." + key, f)) {
                return;
            }
            points.push_back(f);
        }
        out.points = std::move(points);
    }

    void glide(const Value& obj, const std::string& path, Curve& out) {
        if (!obj.HasMember("glide")) {
            return;
        }
        const Value& v = obj["glide"];
        // A value that is not a string turns into empty text and so ends in the same error as an
        // unknown word.
        const std::string s = v.IsString() ? v.GetString() : "";
        if (s == "exp") {
            out.exponential = true;
        } else if (s == "linear") {
            out.exponential = false;
        } else {
            fail(path + ".glide", "expected \"exp\" or \"linear\"");
        }
    }

    void filter(const Value& obj, const std::string& path, Filter& out) {
        if (!obj.HasMember("filter")) {
            return;
        }
        const Value& f = obj["filter"];
        const std::string p = path + ".filter";
        if (!f.IsObject()) {
            fail(p, "expected an object");
            return;
        }
        const std::string type =
            f.HasMember("type") && f["type"].IsString() ? f["type"].GetString() : "";
        // Cleared first so that None after the loop can only mean that no name matched.
        out.type = FilterType::None;
        for (const auto& [name, t] : kFilters) {
            if (type == name) {
                out.type = t;
            }
        }
        if (out.type == FilterType::None) {
            fail(p + ".type", "expected lowpass, highpass or bandpass");
            return;
        }
        // Set before the reads so that a filter without "cutoff" still has one; an empty curve
        // would evaluate to 0 Hz. A given cutoff replaces this point.
        out.cutoff.points = {1000.0};
        curve(f, "cutoff", p, out.cutoff);
        glide(f, p, out.cutoff);
        number(f, "q", p, out.q, 0.3, 30.0);
    }

    void formants(const Value& obj, const std::string& path, std::vector<Formant>& out) {
        if (!obj.HasMember("formants")) {
            return;
        }
        const Value& list = obj["formants"];
        if (!list.IsArray()) {
            fail(path + ".formants", "expected a list");
            return;
        }
        // The ok() test ends the loop after the first entry that fails. "freq" is required because
        // a Formant starts with an empty curve, whereas bandwidth and gain have usable defaults.
        for (rapidjson::SizeType i = 0; i < list.Size() && ok(); ++i) {
            const std::string p = path + ".formants[" + std::to_string(i) + "]";
            if (!list[i].IsObject() || !list[i].HasMember("freq")) {
                fail(p, "expected an object with \"freq\"");
                return;
            }
            Formant f;
            curve(list[i], "freq", p, f.freq);
            number(list[i], "bw", p, f.bandwidth, 10.0, 5000.0);
            number(list[i], "gain", p, f.gain, 0.0, 10.0);
            out.push_back(std::move(f));
        }
    }

    // Fills `v` from `obj`; members that are absent keep what `v` holds already, which lets
    // a music track's instrument serve as the template of every note.
    void voice(const Value& obj, const std::string& path, Voice& v) {
        if (!obj.IsObject()) {
            fail(path, "expected an object");
            return;
        }
        // None of the reads from here on stops the function when it fails; the first message is
        // kept and the caller checks ok() afterwards.
        number(obj, "at", path, v.at, 0.0, 60.0);
        number(obj, "length", path, v.length, 0.001, 60.0);
        if (obj.HasMember("wave")) {
            const std::string w = obj["wave"].IsString() ? obj["wave"].GetString() : "";
            bool found = false;
            for (const auto& [name, wave] : kWaves) {
                if (w == name) {
                    v.wave = wave;
                    found = true;
                }
            }
            if (!found) {
                fail(path + ".wave", "unknown wave \"" + w + "\"");
            }
        }
        curve(obj, "pitch", path, v.pitch);
        glide(obj, path, v.pitch);
        number(obj, "duty", path, v.duty, 0.01, 0.99);
        if (obj.HasMember("vibrato")) {
            const Value& vib = obj["vibrato"];
            // The order of these tests matters: the elements are indexed only once the value is
            // known to be an array of exactly two.
            if (!vib.IsArray() || vib.Size() != 2 || !vib[0].IsNumber() || !vib[1].IsNumber()) {
                fail(path + ".vibrato", "expected [rate Hz, depth semitones]");
            } else {
                v.vibratoRate = vib[0].GetDouble();
                v.vibratoDepth = vib[1].GetDouble();
            }
        }
        number(obj, "gain", path, v.gain, 0.0, 10.0);
        number(obj, "pan", path, v.pan, -1.0, 1.0);
        number(obj, "attack", path, v.attack, 0.0, 10.0);
        number(obj, "decay", path, v.decay, 0.0, 10.0);
        number(obj, "sustain", path, v.sustain, 0.0, 1.0);
        number(obj, "release", path, v.release, 0.0, 10.0);
        number(obj, "damping", path, v.damping, 0.5, 1.0);
        filter(obj, path, v.filter);
        formants(obj, path, v.formants);
    }

    // A voice with "repeat" becomes one copy per step: {"every": s, "semitones": [...],
    // "gains": [...]} turns a single blip into an arpeggio.
    void effectVoice(const Value& obj, const std::string& path, std::vector<Voice>& out) {
        Voice v;
        voice(obj, path, v);
        // This must come before the "repeat" lookup: voice() reports a value that is not an
        // object, and RapidJSON allows HasMember only on objects.
        if (!ok()) {
            return;
        }
        if (!obj.HasMember("repeat")) {
            out.push_back(v);
            return;
        }
        const Value& r = obj["repeat"];
        const std::string p = path + ".repeat";
        if (!r.IsObject() || !r.HasMember("semitones") || !r["semitones"].IsArray() ||
            r["semitones"].Empty()) {
            fail(p, "expected {\"every\": s, \"semitones\": [...]}");
            return;
        }
        double every = 0.1;
        number(r, "every", p, every, 0.0, 10.0);
        const Value& steps = r["semitones"];
        const Value* gains = r.HasMember("gains") ? &r["gains"] : nullptr;
        // Equal sizes let one index serve both lists in the loop below.
        if (gains != nullptr && (!gains->IsArray() || gains->Size() != steps.Size())) {
            fail(p + ".gains", "expected one gain per step");
            return;
        }
        for (rapidjson::SizeType i = 0; i < steps.Size(); ++i) {
            if (!steps[i].IsNumber() || (gains != nullptr && !(*gains)[i].IsNumber())) {
                fail(p, "steps and gains must be numbers");
                return;
            }
            // Each step starts from the unmodified voice, so shifts do not pile up. With "at" 0.2,
            // "every" 0.1, pitch 440 and semitones [0, 12], the copies start at 0.2 and 0.3 s with
            // pitches 440 and 880.
            Voice copy = v;
            copy.at = v.at + every * i;
            const double ratio = std::pow(2.0, steps[i].GetDouble() / 12.0);
            // Scaling every breakpoint by the same ratio keeps the intervals of a pitch sweep
            // intact.
            for (double& f : copy.pitch.points) {
                f *= ratio;
            }
            if (gains != nullptr) {
                // The step gain multiplies the voice's own: 0.5 on a voice of 0.5 gives 0.25.
                copy.gain *= (*gains)[i].GetDouble();
            }
            out.push_back(std::move(copy));
        }
    }

    // Notes: whitespace separated tokens "C4", "C4/0.5" (beats), "C4+E4+G4/2" (chord),
    // "r/1" (rest), "x/1" (a hit at the instrument's own pitch) and "|" (bar line, checked).
    // A token without a length keeps the previous one.
    void notes(const std::string& text, const std::string& path, int beatsPerBar, double transpose,
               std::vector<Note>& out, double& length) {
        std::istringstream in(text);
        std::string token;
        double beat = 0.0;
        // The length used until a token names one. Rests set it as well, so in "r/2 C4" the note
        // lasts two beats.
        double beats = 1.0;
        while (in >> token && ok()) {
            if (token == "|") {
                const double inBar = std::fmod(beat, beatsPerBar);
                // Summed fractions such as thirds may land a hair before or after the boundary, so
                // a remainder near 0 and one near beatsPerBar both count as on the bar.
                if (std::abs(inBar) > 1e-9 && std::abs(inBar - beatsPerBar) > 1e-9) {
                    std::ostringstream s;
                    s << "bar line at beat " << beat << " is not on a bar boundary";
                    fail(path, s.str());
                }
                continue;
            }
            std::string pitch = token;
            const size_t slash = token.find('/');
            if (slash != std::string::npos) {
                pitch = token.substr(0, slash);
                char* end = nullptr;
                const std::string num = token.substr(slash + 1);
                beats = std::strtod(num.c_str(), &end);
                // strtod stops at the first character it cannot use, so "1x" leaves `end` on the
                // x. Empty text needs its own test because `end` then already points at the
                // terminator. The negated comparison refuses NaN along with zero and negatives.
                if (num.empty() || *end != '\0' || !(beats > 0.0)) {
                    fail(path, "bad length in \"" + token + "\"");
                    return;
                }
            }
            Note note;
            note.beat = beat;
            note.beats = beats;
            if (pitch != "r" && pitch != "x") {
                std::istringstream chord(pitch);
                std::string name;
                while (std::getline(chord, name, '+')) {
                    double f = 0.0;
                    if (!noteFrequency(name, f)) {
                        fail(path, "unknown note \"" + name + "\" in \"" + token + "\"");
                        return;
                    }
                    // Transposing happens here, per chord note, so an "x" hit has no frequency to
                    // shift and is unaffected by it.
                    note.freqs.push_back(f * std::pow(2.0, transpose / 12.0));
                }
            }
            // A rest adds no note but still moves the beat on. "C4/0.5 E4 r/1 x" yields notes at
            // beats 0, 0.5 and 2, and a length of 3.
            if (pitch != "r") {
                out.push_back(std::move(note));
            }
            beat += beats;
        }
        length = beat;
    }

    void music(const Value& doc, Recipe& r) {
        number(doc, "tempo", "recipe", r.tempo, 30.0, 300.0);
        integer(doc, "beatsPerBar", "recipe", r.beatsPerBar, 1, 16);
        integer(doc, "bars", "recipe", r.bars, 1, 256);
        std::map<std::string, Voice> instruments;
        if (!doc.HasMember("instruments") || !doc["instruments"].IsObject()) {
            fail("recipe.instruments", "expected an object of named instruments");
            return;
        }
        // Instruments are read before the tracks because each track copies one by name. When a
        // name occurs twice the later definition wins. An error here leaves the loop running but
        // keeps the track loop from starting.
        for (const auto& m : doc["instruments"].GetObject()) {
            Voice v;
            voice(m.value, std::string("instruments.") + m.name.GetString(), v);
            instruments[m.name.GetString()] = v;
        }
        if (!doc.HasMember("tracks") || !doc["tracks"].IsArray() || doc["tracks"].Empty()) {
            fail("recipe.tracks", "expected a list of tracks");
            return;
        }
        const double total = static_cast<double>(r.bars) * r.beatsPerBar;
        const Value& tracks = doc["tracks"];
        for (rapidjson::SizeType i = 0; i < tracks.Size() && ok(); ++i) {
            const Value& t = tracks[i];
            const std::string p = "tracks[" + std::to_string(i) + "]";
            if (!t.IsObject() || !t.HasMember("instrument") || !t["instrument"].IsString() ||
                !t.HasMember("notes")) {
                fail(p, "expected {\"instrument\": name, \"notes\": text}");
                return;
            }
            // Notes are one text or a list of texts (one line of bars each), read as one.
            std::string text;
            const Value& lines = t["notes"];
            if (lines.IsString()) {
                text = lines.GetString();
            } else if (lines.IsArray()) {
                for (const Value& line : lines.GetArray()) {
                    if (!line.IsString()) {
                        fail(p + ".notes", "expected texts");
                        return;
                    }
                    // The added space stops the last token of one line from merging with the first
                    // token of the next.
                    text += std::string(line.GetString()) + " ";
                }
            } else {
                fail(p + ".notes", "expected a text or a list of texts");
                return;
            }
            auto inst = instruments.find(t["instrument"].GetString());
            if (inst == instruments.end()) {
                fail(p + ".instrument",
                     std::string("no instrument \"") + t["instrument"].GetString() + "\"");
                return;
            }
            Track track;
            // A copy, so tracks that name the same instrument do not share state.
            track.instrument = inst->second;
            number(t, "gain", p, track.gain, 0.0, 10.0);
            number(t, "pan", p, track.pan, -1.0, 1.0);
            number(t, "gate", p, track.gate, 0.05, 4.0);
            double transpose = 0.0;
            number(t, "transpose", p, transpose, -48.0, 48.0);
            std::vector<Note> pattern;
            double length = 0.0;
            notes(text, p + ".notes", r.beatsPerBar, transpose, pattern, length);
            if (!ok()) {
                return;
            }
            // A short pattern repeats to fill the piece, so it must divide it exactly or the
            // loop would not join on a bar.
            const double times = total / length;
            // Text without notes or rests has length 0 and makes the division infinite, which is
            // why the length is tested first. In a piece of 32 beats a pattern of 8 fits 4 times,
            // while one of 5 gives 6.4 and is refused.
            if (length <= 0.0 || std::abs(times - std::round(times)) > 1e-9) {
                std::ostringstream s;
                s << "pattern of " << length << " beats does not divide the " << total
                  << " beats of the piece";
                fail(p + ".notes", s.str());
                return;
            }
            for (int k = 0; k < static_cast<int>(std::round(times)); ++k) {
                // Notes are taken by value so the pattern stays unshifted for the next pass. A
                // note at beat 1.5 of an 8 beat pattern lands on 1.5, 9.5, 17.5 and so on.
                for (Note n : pattern) {
                    n.beat += k * length;
                    track.notes.push_back(std::move(n));
                }
            }
            r.tracks.push_back(std::move(track));
        }
    }

private:
    std::string& error_;
};

}  // namespace

// Values of t outside 0..1 hold the nearest end point, and an empty curve gives 0. For {200, 400,
// 800} at t = 0.25 the position is 0.5, halfway through the first segment: about 282.8 when
// exponential, 300 when linear.
double Curve::at(double t) const {
    if (points.empty()) {
        return 0.0;
    }
    if (points.size() == 1 || t <= 0.0) {
        return points.front();
    }
    if (t >= 1.0) {
        return points.back();
    }
    const double pos = t * static_cast<double>(points.size() - 1);
    const size_t i = static_cast<size_t>(pos);
    const double frac = pos - static_cast<double>(i);
    const double a = points[i];
    // In bounds because t is below 1 here, which keeps `i` at least one short of the last index.
    const double b = points[i + 1];
    // A ratio needs both ends above zero; otherwise the segment falls back to a straight line.
    if (exponential && a > 0.0 && b > 0.0) {
        return a * std::pow(b / a, frac);
    }
    return a + (b - a) * frac;
}

bool noteFrequency(const std::string& name, double& freq) {
    // Semitones above the C of the same octave. Octave numbers change at C, which is why A and B
    // have the largest values.
    static constexpr std::array<int, 7> kSemitone{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) {
        return false;
    }
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') {
        return false;
    }
    int semitone = kSemitone[static_cast<size_t>(letter - 'A')];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one digit from 0 to 8 must remain, so "A10" and "C#" both fail. The size test comes
    // first and keeps the digit tests from running on a name that ends too early.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') {
        return false;
    }
    const int octave = name[i] - '0';
    // "A4" gives 12 * 5 + 9 = 69, the 440 Hz reference, and "Bb3" gives 58. "Cb4" has semitone -1
    // and comes out as 59, the same as "B3", so no wrapping is needed.
    const int midi = 12 * (octave + 1) + semitone;
    freq = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

bool Recipe::parse(const std::string& json, Recipe& out, std::string& error) {
    // A message left from an earlier call would make ok() report failure for a good recipe.
    error.clear();
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseCommentsFlag>(json.c_str(),
                                                                              json.size());
    if (doc.HasParseError()) {
        error = std::string("JSON error at offset ") + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    if (!doc.IsObject()) {
        error = "recipe: expected an object";
        return false;
    }
    Recipe r;
    Reader read(error);
    const std::string kind =
        doc.HasMember("kind") && doc["kind"].IsString() ? doc["kind"].GetString() : "";
    if (kind == "effect") {
        r.kind = SoundKind::Effect;
    } else if (kind == "music") {
        r.kind = SoundKind::Music;
    } else {
        read.fail("recipe.kind", "expected \"effect\" or \"music\"");
        return false;
    }
    read.integer(doc, "channels", "recipe", r.channels, 1, 2);
    // Read as a double, which holds every whole number up to this limit exactly. A fraction is
    // dropped by the cast, so 1.9 becomes 1.
    double seed = 1.0;
    read.number(doc, "seed", "recipe", seed, 0.0, 4294967295.0);
    r.seed = static_cast<unsigned long long>(seed);
    if (doc.HasMember("echo")) {
        const Value& e = doc["echo"];
        if (!e.IsObject()) {
            read.fail("recipe.echo", "expected an object");
        } else {
            read.number(e, "delay", "recipe.echo", r.echo.delay, 0.0, 2.0);
            read.number(e, "feedback", "recipe.echo", r.echo.feedback, 0.0, 0.9);
            read.number(e, "mix", "recipe.echo", r.echo.mix, 0.0, 1.0);
        }
    }
    if (r.kind == SoundKind::Effect) {
        if (!doc.HasMember("voices") || !doc["voices"].IsArray() || doc["voices"].Empty()) {
            read.fail("recipe.voices", "expected a list of voices");
        } else {
            const Value& voices = doc["voices"];
            for (rapidjson::SizeType i = 0; i < voices.Size() && read.ok(); ++i) {
                read.effectVoice(voices[i], "voices[" + std::to_string(i) + "]", r.voices);
            }
        }
    } else {
        read.music(doc, r);
    }
    // Failures in the settings, echo, voices or tracks all meet here, as those reads record their
    // error without returning.
    if (!read.ok()) {
        return false;
    }
    out = std::move(r);
    return true;
}

}  // namespace soundsynth
