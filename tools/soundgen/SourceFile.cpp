// The source reader: directives, key=value fields, patches, note tracks and arpeggios.
#include "SourceFile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace soundgen {

namespace {

// Turns the text of a sound source into a SourceFile, one line at a time. SourceFile::read cuts
// off the comment, splits the line with tokens and hands the result to Reader::line, which picks a
// handler by the first token. The handlers fill a Voice or SpokenLine from key=value fields and
// append it to the source. Tempo and patches live in the Reader, so they hold only for the lines
// after them. Parse errors are thrown as Bad from any depth and caught in read, which adds path
// and line number.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits on blanks; double quotes keep blanks inside one token (and are dropped).
std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    // The flag any says that a token has begun, which cur.empty() could not: "" gives one empty
    // token, while a run of blanks gives none.
    bool quoted = false, any = false;
    for (char c : line) {
        // A quote may open in the middle of a token, so text="hello there" becomes the single
        // token text=hello there.
        if (c == '"') { quoted = !quoted; any = true; continue; }
        if (!quoted && (c == ' ' || c == '\t')) {
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
            continue;
        }
        cur += c;
        any = true;
    }
    if (quoted) throw Bad("unclosed quote");
    if (any) out.push_back(cur);
    return out;
}

double number(const std::string& s) {
    size_t used = 0;
    double v = 0;
    // stod is content with a numeric prefix, so comparing used with the full length is what
    // rejects "12x". It also parses "inf" and "nan", which the isfinite test turns away.
    try { v = std::stod(s, &used); } catch (...) { used = 0; }
    if (used != s.size() || !std::isfinite(v)) throw Bad("not a number: " + s);
    return v;
}

std::vector<double> numbers(const std::string& s) {
    std::vector<double> out;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ',')) out.push_back(number(part));
    // The result holds at least one element, which lets callers read n.at(0) and test only for the
    // optional second value.
    if (out.empty()) throw Bad("empty list");
    return out;
}

// "C4" "F#5" "Bb3" -> MIDI note number.
int noteNumber(const std::string& s) {
    // Semitones above C within one octave.
    static const std::map<char, int> steps{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (s.empty() || !steps.count(s[0])) throw Bad("not a note: " + s);
    int n = steps.at(s[0]);
    size_t i = 1;
    // An accidental may push the step outside 0..11 and still come out right: "Cb4" has n = -1 and
    // gives 12 * 5 - 1 = 59, the same as "B3".
    if (i < s.size() && s[i] == '#') { ++n; ++i; }
    else if (i < s.size() && s[i] == 'b') { --n; ++i; }
    if (i >= s.size()) throw Bad("note without octave: " + s);
    // Octave -1 starts at note 0, hence the + 1: "C4" is 12 * 5 + 0 = 60 and "F#5" is 12 * 6 + 6 =
    // 78.
    return 12 * (int(number(s.substr(i))) + 1) + n;
}

// Equal temperament around A4, note 69, at 440 Hz; twelve notes up doubles the frequency, so 81
// gives 880 Hz.
double hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// "C" "Am" "G7" "Fmaj7" "Dsus4" -> semitones above C of the chord's tones, root first.
std::vector<int> chordTones(const std::string& s, int octave) {
    // The root is one letter plus an optional '#' or 'b'; the octave is appended so that
    // noteNumber can parse and check it. "Am" in octave 3 becomes "A3", note 57, and the function
    // returns the MIDI notes 57, 60, 64.
    int root = noteNumber(s.substr(0, s.size() > 1 && (s[1] == '#' || s[1] == 'b') ? 2 : 1) + std::to_string(octave));
    // Whatever follows the root must match a kind exactly: "Bbm7" splits into "Bb" and "m7".
    std::string kind = s.substr(s.size() > 1 && (s[1] == '#' || s[1] == 'b') ? 2 : 1);
    std::vector<int> iv;
    // Intervals in semitones, ascending. arp relies on that order when it steps upwards through
    // the tones; the 14 of add9 is a second moved up an octave, so it stays on top.
    if (kind == "") iv = {0, 4, 7};
    else if (kind == "m") iv = {0, 3, 7};
    else if (kind == "7") iv = {0, 4, 7, 10};
    else if (kind == "m7") iv = {0, 3, 7, 10};
    else if (kind == "maj7") iv = {0, 4, 7, 11};
    else if (kind == "sus4") iv = {0, 5, 7};
    else if (kind == "sus2") iv = {0, 2, 7};
    else if (kind == "add9") iv = {0, 4, 7, 14};
    else throw Bad("unknown chord: " + s);
    for (int& t : iv) t += root;
    return iv;
}

Wave waveNamed(const std::string& s) {
    static const std::map<std::string, Wave> waves{{"sine", Wave::Sine}, {"triangle", Wave::Triangle},
                                                   {"square", Wave::Square}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    auto it = waves.find(s);
    if (it == waves.end()) throw Bad("unknown wave: " + s);
    return it->second;
}

// Lives for one read call and writes straight into src, so what was parsed before a bad line stays
// in the caller's object.
struct Reader {
    SourceFile& src;
    // Voices are stored by value with their fields already resolved; redefining a patch leaves
    // voices made from the old one as they were.
    std::map<std::string, Voice> patches;
    // Beats per minute.
    double tempo = 100;
    // Used by the bars directive alone: "bars 4" at tempo 100 sets a length of 4 * 4 * 0.6 = 9.6
    // s. The tempo line has to come before it to count.
    int beatsPerBar = 4;

    // Seconds per beat, 0.6 at tempo 100.
    double beat() const { return 60.0 / tempo; }

    // Applies key=value fields to a voice; keys it does not know are left in `rest`.
    void fields(Voice& v, const std::vector<std::string>& t, size_t from, std::map<std::string, std::string>& rest) {
        // Fields apply from left to right and a later one wins. The caller's from skips the
        // directive word, and for a patch its name too.
        for (size_t i = from; i < t.size(); ++i) {
            size_t eq = t[i].find('=');
            if (eq == std::string::npos) throw Bad("expected key=value: " + t[i]);
            std::string k = t[i].substr(0, eq), val = t[i].substr(eq + 1);
            if (k == "patch") {
                auto p = patches.find(val);
                if (p == patches.end()) throw Bad("unknown patch: " + val);
                // A patch replaces the whole voice except its start time. Fields written before
                // patch= on the same line are therefore lost, and those after it refine the patch.
                double at = v.at;
                v = p->second;
                v.at = at;
            } else if (k == "wave") v.wave = waveNamed(val);
            else if (k == "dur") v.dur = number(val);
            else if (k == "freq") {
                // "800>200" sweeps from 800 to 200 Hz. Without an arrow freqEnd goes back to 0,
                // which cancels a sweep inherited from a patch; note= changes only the starting
                // frequency.
                size_t arrow = val.find('>');
                v.freq = number(val.substr(0, arrow));
                v.freqEnd = arrow == std::string::npos ? 0 : number(val.substr(arrow + 1));
            } else if (k == "note") v.freq = hz(noteNumber(val));
            else if (k == "amp") v.amp = number(val);
            else if (k == "attack") v.attack = number(val);
            else if (k == "decay") v.decay = number(val);
            else if (k == "sustain") v.sustain = number(val);
            else if (k == "release") v.release = number(val);
            else if (k == "harmonics") v.harmonics = numbers(val);
            else if (k == "vibrato") { auto n = numbers(val); v.vibratoRate = n.at(0); v.vibratoDepth = n.size() > 1 ? n[1] : 0.2; }
            else if (k == "tremolo") { auto n = numbers(val); v.tremoloRate = n.at(0); v.tremoloDepth = n.size() > 1 ? n[1] : 0.5; }
            else if (k == "detune") v.detune = number(val);
            else if (k == "lowpass") v.lowpass = number(val);
            else if (k == "highpass") v.highpass = number(val);
            else if (k == "bandpass") { auto n = numbers(val); v.bandpass = n.at(0); v.q = n.size() > 1 ? n[1] : 1; }
            else if (k == "formants") v.formants = numbers(val);
            else if (k == "seed") v.seed = uint32_t(number(val));
            else rest[k] = val;
        }
    }

    // Removes the key it reads, so that whatever is left in rest is unknown to the directive. A
    // directive has to take all its keys before it calls noLeftovers.
    double take(std::map<std::string, std::string>& rest, const std::string& key, double fallback) {
        auto it = rest.find(key);
        if (it == rest.end()) return fallback;
        double v = number(it->second);
        rest.erase(it);
        return v;
    }

    void noLeftovers(const std::map<std::string, std::string>& rest) {
        // The map is sorted, so the field named is the first by alphabet, not the first on the
        // line.
        if (!rest.empty()) throw Bad("unknown field: " + rest.begin()->first);
    }

    // "tone"/"noise" key=value...; at= may list several times.
    void event(const std::vector<std::string>& t, bool noise) {
        Voice v;
        // Set before the fields are applied, so wave= or patch= on the line can still replace it.
        if (noise) v.wave = Wave::Noise;
        std::map<std::string, std::string> rest;
        fields(v, t, 1, rest);
        // Without at= the event sounds once, at 0 seconds.
        std::vector<double> ats{0};
        if (rest.count("at")) { ats = numbers(rest["at"]); rest.erase("at"); }
        noLeftovers(rest);
        // Repeats get consecutive seeds, so at=0,0.5 with seed=1 makes two noise bursts with seeds
        // 1 and 2 that do not sound identical.
        uint32_t seed = v.seed;
        for (double at : ats) {
            v.at = at;
            v.seed = seed++;
            src.voices.push_back(v);
        }
    }

    // "notes key=value... : E5/1 G5/0.5 r/1 C5+E5/2"
    void notes(const std::vector<std::string>& t, size_t colon) {
        Voice base;
        std::map<std::string, std::string> rest;
        // Only the tokens before the colon are fields; the ones after it are notes.
        fields(base, std::vector<std::string>(t.begin(), t.begin() + long(colon)), 1, rest);
        // start is counted in beats, unlike the at= of single events, which is in seconds.
        double pos = take(rest, "start", 0) * beat();
        // The share of its slot that a note is held, before its release.
        double legato = take(rest, "legato", 0.9);
        int transpose = int(take(rest, "transpose", 0));
        noLeftovers(rest);
        for (size_t i = colon + 1; i < t.size(); ++i) {
            // Bar lines are for the reader's eye and take no time.
            if (t[i] == "|") continue;
            size_t slash = t[i].find('/');
            if (slash == std::string::npos) throw Bad("note without length: " + t[i]);
            double beats = number(t[i].substr(slash + 1));
            std::string pitches = t[i].substr(0, slash);
            if (pitches != "r") {
                std::stringstream ss(pitches);
                std::string p;
                // The pitches of "C5+E5" become separate voices with the same start and length.
                while (std::getline(ss, p, '+')) {
                    Voice v = base;
                    v.at = pos;
                    // The pitch always comes from the note, so a freq= or note= among the fields
                    // has no effect on the starting frequency here.
                    v.freq = hz(noteNumber(p) + transpose);
                    // At tempo 120 a note of one beat with legato 0.9 is held for 1 * 0.5 * 0.9 =
                    // 0.45 s.
                    v.dur = beats * beat() * legato;
                    src.voices.push_back(v);
                }
            }
            // Advances by the full slot, whatever the legato, so shortened notes and rests keep
            // the beat.
            pos += beats * beat();
        }
    }

    // "arp key=value... octave=3 beats=4 step=1 pattern=0,1,2,1 : C Am F G"
    // pattern entries index the chord's tones upwards (past the top: an octave higher);
    // "0+1+2" sounds tones together.
    void arp(const std::vector<std::string>& t, size_t colon) {
        Voice base;
        std::map<std::string, std::string> rest;
        fields(base, std::vector<std::string>(t.begin(), t.begin() + long(colon)), 1, rest);
        double pos = take(rest, "start", 0) * beat();
        int octave = int(take(rest, "octave", 4));
        double chordBeats = take(rest, "beats", 4), step = take(rest, "step", 1), legato = take(rest, "legato", 0.9);
        std::vector<std::vector<int>> pattern;
        // With no pattern the three lowest tones sound together on each step.
        std::string pat = rest.count("pattern") ? rest["pattern"] : "0+1+2";
        rest.erase("pattern");
        noLeftovers(rest);
        std::stringstream ps(pat);
        std::string entry;
        while (std::getline(ps, entry, ',')) {
            std::vector<int> together;
            std::stringstream es(entry);
            std::string k;
            while (std::getline(es, k, '+')) together.push_back(int(number(k)));
            // One inner list per step, holding the tone indices that sound together.
            pattern.push_back(together);
        }
        for (size_t i = colon + 1; i < t.size(); ++i) {
            if (t[i] == "|") continue;
            std::vector<int> tones = chordTones(t[i], octave);
            int n = int(tones.size());
            // The small tolerance keeps rounding in s * step from adding a step of almost no
            // length at the end of the chord.
            for (int s = 0; s * step < chordBeats - 1e-9; ++s) {
                // The pattern repeats when the chord has more steps than it has entries, and
                // starts afresh with each chord because s does.
                for (int k : pattern[size_t(s) % pattern.size()]) {
                    Voice v = base;
                    v.at = pos + s * step * beat();
                    // For a triad n is 3, so index 4 means tones[1] plus 12: the third, one octave
                    // higher.
                    v.freq = hz(tones[size_t(k % n)] + 12 * (k / n));
                    // The last step is cut where the chord ends. With beats=4 and step=1.5 the
                    // steps begin at 0, 1.5 and 3, and the third lasts 1 beat instead of 1.5.
                    v.dur = std::min(step, chordBeats - s * step) * beat() * legato;
                    src.voices.push_back(v);
                }
            }
            pos += chordBeats * beat();
        }
    }

    // Has its own field loop because a spoken line shares no type with Voice. The sox value is
    // split again by tokens, so sox="pitch 200" becomes two arguments.
    void speak(const std::vector<std::string>& t) {
        SpokenLine line;
        for (size_t i = 1; i < t.size(); ++i) {
            size_t eq = t[i].find('=');
            if (eq == std::string::npos) throw Bad("expected key=value: " + t[i]);
            // Only the first '=' separates key from value, so the spoken text may contain more of
            // them.
            std::string k = t[i].substr(0, eq), val = t[i].substr(eq + 1);
            if (k == "text") line.text = val;
            else if (k == "voice") line.voice = val;
            else if (k == "pitch") line.pitch = int(number(val));
            else if (k == "speed") line.speed = int(number(val));
            else if (k == "at") line.at = number(val);
            else if (k == "amp") line.amp = number(val);
            else if (k == "sox") line.soxEffects = tokens(val);
            else throw Bad("unknown field: " + k);
        }
        if (line.text.empty()) throw Bad("speak without text");
        src.lines.push_back(line);
    }

    // Expects at least one token; read skips empty lines before calling.
    void line(const std::vector<std::string>& t) {
        const std::string& d = t[0];
        // 0 can stand for "no colon" because t[0] is the directive itself. The colon has to be a
        // token of its own, with blanks around it.
        size_t colon = 0;
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i] == ":") { colon = i; break; }
        // Reports a missing value as a Bad instead of reading past the end of the tokens.
        auto arg = [&](size_t i) -> const std::string& {
            if (i >= t.size()) throw Bad(d + " needs a value");
            return t[i];
        };
        if (d == "sound") src.name = arg(1);
        else if (d == "rate") src.rate = int(number(arg(1)));
        else if (d == "length") src.length = number(arg(1));
        else if (d == "bars") src.length = number(arg(1)) * beatsPerBar * beat();
        else if (d == "tempo") tempo = number(arg(1));
        else if (d == "loop") src.loop = true;
        else if (d == "peak") src.peak = number(arg(1));
        else if (d == "encode") {
            if (arg(1) != "ogg" && arg(1) != "pcm") throw Bad("encode ogg or pcm");
            src.ogg = arg(1) == "ogg";
        } else if (d == "echo") {
            std::map<std::string, std::string> rest;
            // fields is used here only to split key=value; it does not know delay, feedback or
            // mix, so they land in rest. The voice is thrown away.
            Voice unused;
            fields(unused, t, 1, rest);
            // A bare "echo" line turns the effect on with these values, while a source without the
            // directive keeps the struct's mix of 0.
            src.echo.delay = take(rest, "delay", 0.25);
            src.echo.feedback = take(rest, "feedback", 0.3);
            src.echo.mix = take(rest, "mix", 0.3);
            noLeftovers(rest);
        } else if (d == "patch") {
            Voice v;
            std::map<std::string, std::string> rest;
            // Starts at 2 because t[1] is the patch's name.
            fields(v, t, 2, rest);
            noLeftovers(rest);
            // Stored only after its fields are resolved, so a patch may build on an earlier one,
            // even on one of the same name.
            patches[arg(1)] = v;
        } else if (d == "tone") event(t, false);
        else if (d == "noise") event(t, true);
        else if (d == "notes" || d == "arp") {
            if (colon == 0) throw Bad(d + " needs ' : ' before its notes");
            d == "notes" ? notes(t, colon) : arp(t, colon);
        } else if (d == "speak") speak(t);
        else throw Bad("unknown directive: " + d);
    }
};

}  // namespace

bool SourceFile::read(const std::string& path, SourceFile& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    // Drops anything the caller's object held, so voices from an earlier read cannot mix in.
    out = SourceFile{};
    // The default name comes from the file: click.snd gives "click.wav". A sound directive
    // replaces it.
    out.name = std::filesystem::path(path).stem().string() + ".wav";
    Reader r{out, {}};
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        // A comment starts at a '#' that opens the line or follows a blank (F#5 is a note).
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) {
                text.resize(i);
                break;
            }
        try {
            // Blank lines and lines with nothing but a comment yield no tokens and are skipped,
            // though they still count in lineNo.
            std::vector<std::string> t = tokens(text);
            if (!t.empty()) r.line(t);
        } catch (const std::exception& e) {
            // Gives messages of the form path:12: unknown wave: sinus.
            error = path + ":" + std::to_string(lineNo) + ": " + e.what();
            return false;
        }
    }
    // Checked after the last line because loop and length may come in either order. The
    // synthesiser wraps a loop around a buffer of exactly this length, so there has to be one.
    if (out.loop && out.length <= 0) {
        error = path + ": a loop needs a length";
        return false;
    }
    return true;
}

}  // namespace soundgen
