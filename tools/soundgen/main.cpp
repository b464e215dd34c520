// soundgen: renders every source of assets/sounds/ and writes the sound bank.
//   soundgen --out build/assets/sounds.pack --work build/assets/sounds SOURCE.snd...
// Spoken lines come from espeak-ng and are trimmed and shaped with sox; music marked
// "encode ogg" is compressed with sox's Vorbis encoder. Both run as child processes with
// argument vectors (no shell), on text from our own sources only.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "SoundPack.h"
#include "SourceFile.h"
#include "Synth.h"

// Builds the bank in one pass: main sorts the sources, runs SourceFile::read and render on each,
// and hands the collected entries to writePack at the end. render mixes the voices, has child
// processes speak and shape the lines, and turns the mix into PCM or Ogg data. Audio passes to and
// from those processes as files in the work directory. An error in any source ends the run with
// exit code 1 before the pack is touched.
extern char** environ;

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

// Waits for the child to end, so its output files can be read as soon as this returns true.
// args[0] is the program, so the list must not be empty.
bool run(const std::vector<std::string>& args, std::string& error) {
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which outlive the call. The cast is needed
    // because posix_spawnp takes pointers to non-const char.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // The argument vector has to end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        error = "cannot start " + args[0] + " (is it installed? scripts/install-deps.sh installs it)";
        return false;
    }
    int status = 0;
    // A child killed by a signal has not exited in the sense of WIFEXITED and counts as failed,
    // like a non-zero exit code.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = args[0] + " failed";
        return false;
    }
    return true;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

void le16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void le32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

bool writeWav(const fs::path& p, const std::vector<int16_t>& pcm, int rate) {
    std::vector<uint8_t> b;
    uint32_t bytes = uint32_t(pcm.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: the header has 44, so 36 remain plus the
    // samples.
    le32(b, 36 + bytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    le32(b, 16);
    // Format 1 is plain PCM; the next field is the channel count, one.
    le16(b, 1);
    le16(b, 1);
    le32(b, uint32_t(rate));
    // Bytes per second, 44100 for a rate of 22050. The next two fields are the bytes per frame and
    // the bits per sample.
    le32(b, uint32_t(rate * 2));
    le16(b, 2);
    le16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    le32(b, bytes);
    for (int16_t s : pcm) le16(b, uint16_t(s));
    std::ofstream o(p, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    return bool(o);
}

// Mono 16-bit PCM of a WAV file (as sox writes it), as floats in [-1, 1].
bool readWav(const fs::path& p, std::vector<float>& out, int& rate) {
    std::vector<uint8_t> b = readBytes(p);
    // Does no bounds check, so callers make sure that four bytes follow i.
    auto at32 = [&](size_t i) { return uint32_t(b[i]) | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]) << 16 | uint32_t(b[i + 3]) << 24; };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return false;
    int channels = 0, bits = 0;
    // Walks the chunks by id and length, because other chunks may stand between "fmt " and "data".
    // The condition guarantees a complete 8-byte chunk header.
    for (size_t i = 12; i + 8 <= b.size();) {
        uint32_t len = at32(i + 4);
        size_t body = i + 8;
        // A length that points past the end is cut to the bytes present, which keeps the reads
        // below inside the buffer.
        if (body + len > b.size()) len = uint32_t(b.size() - body);
        if (std::memcmp(&b[i], "fmt ", 4) == 0 && len >= 16) {
            channels = b[body + 2] | b[body + 3] << 8;
            rate = int(at32(body + 4));
            bits = b[body + 14] | b[body + 15] << 8;
        } else if (std::memcmp(&b[i], "data", 4) == 0) {
            // Both values are still 0 if no "fmt " chunk came first, so that case is refused as
            // well.
            if (channels != 1 || bits != 16) return false;
            // The samples are appended to out. An odd last byte is ignored, and the lowest sample,
            // -32768, becomes exactly -1.
            for (size_t k = body; k + 1 < body + len; k += 2) out.push_back(float(int16_t(b[k] | b[k + 1] << 8)) / 32768.f);
            return true;
        }
        // Chunks are padded to an even length: one of 5 bytes takes up 6.
        i = body + len + (len & 1);
    }
    return false;
}

bool render(const SourceFile& src, const fs::path& work, PackEntry& entry, std::string& error) {
    Synth synth(src.rate, src.length, src.loop);
    for (const Voice& v : src.voices) synth.add(v);
    for (size_t i = 0; i < src.lines.size(); ++i) {
        const SpokenLine& line = src.lines[i];
        // The line's index keeps the files of several spoken lines in one source apart.
        fs::path raw = work / (src.name + "." + std::to_string(i) + ".voice.wav");
        fs::path shaped = work / (src.name + "." + std::to_string(i) + ".shaped.wav");
        // "--" ends the options, so text that begins with a dash is spoken instead of parsed.
        if (!run({"espeak-ng", "-v", line.voice, "-p", std::to_string(line.pitch), "-s", std::to_string(line.speed),
                  "-w", raw.string(), "--", line.text},
                 error))
            return false;
        // Trim the leading and trailing silence, then the line's own shaping.
        std::vector<std::string> sox{"sox", raw.string(), "-r", std::to_string(src.rate), "-c", "1", "-b", "16",
                                     shaped.string(), "silence", "1", "0.02", "0.5%", "reverse",
                                     "silence", "1", "0.02", "0.5%", "reverse"};
        // The silence effect as used above trims only the front, so the sound is reversed, trimmed
        // again and turned back. The line's own effects come after that and work on the trimmed
        // speech.
        sox.insert(sox.end(), line.soxEffects.begin(), line.soxEffects.end());
        if (!run(sox, error)) return false;
        std::vector<float> samples;
        int rate = 0;
        // A differing rate would change pitch and speed, because addSamples takes the samples as
        // they are.
        if (!readWav(shaped, samples, rate) || rate != src.rate) {
            error = "unreadable speech " + shaped.string();
            return false;
        }
        synth.addSamples(samples, line.at, line.amp);
    }
    // Runs after voices and speech are mixed so that both get the echo, and before finish so that
    // the peak level includes it.
    if (src.echo.mix > 0) synth.echo(src.echo);
    std::vector<int16_t> pcm = synth.finish(src.peak);
    // Happens when a one-shot is trimmed away entirely or when there was nothing to render.
    if (pcm.empty()) {
        error = src.name + " renders to silence";
        return false;
    }
    // The name normally carries its .wav ending already, so none is added.
    fs::path wav = work / src.name;
    if (!writeWav(wav, pcm, src.rate)) {
        error = "cannot write " + wav.string();
        return false;
    }
    entry.name = src.name;
    entry.rate = uint32_t(src.rate);
    entry.channels = 1;
    if (src.ogg) {
        fs::path ogg = work / (src.name + ".ogg");
        // sox picks the output format by the .ogg ending.
        if (!run({"sox", wav.string(), "-C", "2", ogg.string()}, error)) return false;
        entry.encoding = 1;
        entry.data = readBytes(ogg);
    } else {
        entry.encoding = 0;
        // Uncompressed entries hold bare samples with no WAV header; rate and channels are in the
        // entry itself.
        for (int16_t s : pcm) le16(entry.data, uint16_t(s));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, work;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--work" && i + 1 < argc) work = argv[++i];
        else sources.push_back(a);
    }
    if (out.empty() || work.empty() || sources.empty()) {
        std::cerr << "usage: soundgen --out PACK --work DIR SOURCE.snd...\n";
        return 2;
    }
    std::error_code ec;
    fs::create_directories(work, ec);
    // Makes the order of sounds in the pack independent of the order on the command line.
    std::sort(sources.begin(), sources.end());
    std::vector<PackEntry> entries;
    for (const std::string& path : sources) {
        SourceFile src;
        std::string error;
        PackEntry entry;
        if (!SourceFile::read(path, src, error) || !render(src, work, entry, error)) {
            std::cerr << "soundgen: " << (error.empty() ? path : error) << "\n";
            return 1;
        }
        // Compares the final names, so two sources collide when their sound directives agree, or
        // when equal file names come from different directories.
        for (const PackEntry& e : entries)
            if (e.name == entry.name) {
                std::cerr << "soundgen: " << path << ": " << entry.name << " is made twice\n";
                return 1;
            }
        entries.push_back(std::move(entry));
    }
    std::string error;
    if (!writePack(out, entries, error)) {
        std::cerr << "soundgen: " << error << "\n";
        return 1;
    }
    return 0;
}
