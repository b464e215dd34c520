// Voices on Web Audio. The page side keeps the buffers (float copies of the decoded samples)
// and the voices; every question about a voice is answered from the clock it runs on, so a
// voice ends, and reports its end, exactly when its plays are over, whether or not the
// context is running yet.
//
// Sections: the page side (buffers, voices, clock, context), the port.
#include "platform/web/WebAudio.h"

#include <emscripten.h>

// ---- the page side ------------------------------------------------------------------

EM_JS(void, nest_audio_init, (), {
    var A = {
        ctx: null, buffers: [null], voices: new Map(), next: 1, ended: [],
        hiddenMs: 0, hiddenSince: -1
    };
    Module['nestAudio'] = A;
    A.wall = function() {
        // Hidden time is taken off the clock, both the finished spells in hiddenMs and the one
        // still running. With now at 10000, 2000 ms hidden earlier and the page hidden since 9000,
        // the clock reads 7 s and stays there until the page is shown.
        var now = performance.now();
        var hidden = A.hiddenMs + (A.hiddenSince >= 0 ? now - A.hiddenSince : 0);
        return (now - hidden) / 1000;
    };
    A.time = function(v) { return v.node !== undefined ? A.ctx.currentTime : A.wall(); };
    A.elapsed = function(v) { return Math.max(0, A.time(v) - v.t0); };
    A.bufferOf = function(id) {
        // The browser's buffer can only be made once a context exists, so it is built on first use
        // and kept for later voices. A sound without frames yields null, which attach takes as
        // nothing to play.
        var b = A.buffers[id];
        if (!b.audio && b.frames > 0) {
            b.audio = A.ctx.createBuffer(b.data.length, b.frames, b.rate);
            for (var c = 0; c < b.data.length; ++c) b.audio.copyToChannel(b.data[c], c);
        }
        return b.audio;
    };
    A.attach = function(v, elapsed) {
        var ctx = A.ctx;
        // Moves the voice from the wall clock to the context's clock without losing its place: a
        // voice 2 s in that joins at currentTime 0.5 gets t0 = -1.5, so its elapsed time still
        // reads 2.
        v.t0 = ctx.currentTime - elapsed;
        // Null, not undefined: A.time picks the context's clock for any voice whose node is
        // defined, so even a voice that gets no source below is timed by the clock its t0 now
        // belongs to.
        v.node = null;
        var audio = A.bufferOf(v.buffer);
        if (!audio || elapsed >= v.duration) return;
        var src = ctx.createBufferSource();
        src.buffer = audio;
        var loopLength = v.length - v.start;
        // Repeats run from the start offset to the end of the sound, not from its beginning, which
        // matches how duration and position are reckoned.
        if (v.plays > 1) {
            src.loop = true;
            src.loopStart = v.start;
            src.loopEnd = v.length;
        }
        v.gain = ctx.createGain();
        v.gain.gain.value = v.volume;
        var out = v.gain;
        // Where the browser has no stereo panner the gain goes straight to the output, and the
        // voice plays without its pan.
        if (ctx.createStereoPanner) {
            v.panner = ctx.createStereoPanner();
            v.panner.pan.value = v.pan;
            v.gain.connect(v.panner);
            out = v.panner;
        }
        src.connect(v.gain);
        out.connect(ctx.destination);
        // Joins inside the play it has reached. A 3 s sound started at 1 s loops over 2 s, so at 5
        // s elapsed it starts from 1 + 5 % 2 = 2 s.
        src.start(0, v.start + (loopLength > 0 ? elapsed % loopLength : 0));
        // A looping source does not end by itself, so its stop is scheduled for the time left:
        // three plays of 2 s make 6 s, and a voice joining at 5 s stops 1 s later.
        if (v.plays > 1) src.stop(ctx.currentTime + (v.duration - elapsed));
        v.node = src;
    };
    A.release = function(v) {
        if (v.node) {
            // An error from stopping the source is swallowed so that the nodes are still
            // disconnected and the voice still leaves the map.
            try { v.node.stop(); } catch (e) {}
            v.node.disconnect();
            if (v.gain) v.gain.disconnect();
            if (v.panner) v.panner.disconnect();
        }
        A.voices.delete(v.id);
    };
    A.sweep = function() {
        // Voices are removed during the walk, which a Map's forEach allows. Only voices that ran
        // out are queued here; one ended through nest_audio_stop is released without an end
        // notice.
        A.voices.forEach(function(v) {
            if (A.elapsed(v) >= v.duration) {
                A.ended.push(v.id);
                A.release(v);
            }
        });
    };
});

// Splits the interleaved samples into one float array per channel and returns the buffer's index.
// Slot 0 of the list is filled with null at init, so the first sound gets 1.
EM_JS(int, nest_audio_register, (const int16_t* samples, int frames, int channels, int rate), {
    var A = Module['nestAudio'];
    var data = [];
    var base = samples >> 1;
    for (var c = 0; c < channels; ++c) {
        var out = new Float32Array(frames);
        // HEAP16 is indexed in 16-bit units, hence the halved address in base. In stereo, channel
        // 1 of frame 3 is at base + 7. Dividing by 32768 maps -32768 to -1 and 32767 to just under
        // 1.
        for (var i = 0; i < frames; ++i) out[i] = HEAP16[base + i * channels + c] / 32768;
        data.push(out);
    }
    A.buffers.push({ data: data, frames: frames, rate: rate, audio: null });
    return A.buffers.length - 1;
});

// The start is clamped into the sound and fewer than one play counts as one. A 4 s sound started
// at 1000 ms with 2 plays lasts (4 - 1) * 2 = 6 s. Started at its very end it lasts 0 s and is
// reported by the next sweep.
EM_JS(int, nest_audio_start, (int buffer, double startMs, int plays, double volume, double pan), {
    var A = Module['nestAudio'];
    var b = A.buffers[buffer];
    var length = b.rate > 0 ? b.frames / b.rate : 0;
    var start = Math.min(Math.max(0, startMs / 1000), length);
    var v = {
        id: A.next++, buffer: buffer, start: start, length: length, plays: Math.max(1, plays),
        volume: volume, pan: Math.max(-1, Math.min(1, pan)), t0: A.wall()
    };
    v.duration = (length - start) * v.plays;
    A.voices.set(v.id, v);
    if (A.ctx) A.attach(v, 0);
    return v.id;
});

EM_JS(void, nest_audio_stop, (int id), {
    var A = Module['nestAudio'];
    var v = A.voices.get(id);
    if (v) A.release(v);
});

EM_JS(void, nest_audio_stop_all, (), {
    var A = Module['nestAudio'];
    A.voices.forEach(function(v) { A.release(v); });
});

// The values are kept on the voice as well as set on its nodes, so a voice without nodes yet gets
// them when attach builds its chain.
EM_JS(void, nest_audio_set, (int id, double volume, double pan), {
    var v = Module['nestAudio'].voices.get(id);
    if (!v) return;
    v.volume = volume;
    v.pan = Math.max(-1, Math.min(1, pan));
    if (v.gain) v.gain.gain.value = v.volume;
    if (v.panner) v.panner.pan.value = v.pan;
});

// Elapsed time is folded into the current play: start 1 s, length 3 s and 5 s elapsed give 1 + 5 %
// 2 = 2 s, or 2000 ms. A finished voice reports the sound's end instead of wrapping to its start,
// and an unknown id gives 0.
EM_JS(double, nest_audio_position, (int id), {
    var A = Module['nestAudio'];
    var v = A.voices.get(id);
    if (!v) return 0;
    var e = Math.min(A.elapsed(v), v.duration);
    var loopLength = v.length - v.start;
    if (loopLength <= 0) return v.start * 1000;
    var within = e >= v.duration ? loopLength : e % loopLength;
    return (v.start + within) * 1000;
});

EM_JS(int, nest_audio_playing, (int id), {
    var A = Module['nestAudio'];
    var v = A.voices.get(id);
    return v && A.elapsed(v) < v.duration ? 1 : 0;
});

// Sweeping first makes the answer current as of this call. Ids beyond max stay queued for the next
// call.
EM_JS(int, nest_audio_take_ended, (int* out, int max), {
    var A = Module['nestAudio'];
    A.sweep();
    var n = Math.min(max, A.ended.length);
    for (var i = 0; i < n; ++i) HEAP32[(out >> 2) + i] = A.ended[i];
    A.ended.splice(0, n);
    return n;
});

// Made inside a gesture, the context starts running without the browser's autoplay warning.
// Voices already under way join it at the point they have reached.
EM_JS(void, nest_audio_unlock, (), {
    var A = Module['nestAudio'];
    if (!A.ctx) {
        var C = window.AudioContext || window.webkitAudioContext;
        if (!C) return;
        // A failure leaves ctx null, so voices stay on the wall clock and a later gesture tries
        // again.
        try { A.ctx = new C(); } catch (e) { return; }
        A.voices.forEach(function(v) { A.attach(v, A.elapsed(v)); });
    }
    if (A.hiddenSince < 0 && A.ctx.state === 'suspended') A.ctx.resume();
});

EM_JS(void, nest_audio_pause, (int paused), {
    var A = Module['nestAudio'];
    if (paused && A.hiddenSince < 0) {
        // Both branches act only on a change of state. A repeated pause would otherwise move
        // hiddenSince forward and count the earlier hidden time as played.
        A.hiddenSince = performance.now();
        if (A.ctx) A.ctx.suspend();
    } else if (!paused && A.hiddenSince >= 0) {
        A.hiddenMs += performance.now() - A.hiddenSince;
        A.hiddenSince = -1;
        if (A.ctx) A.ctx.resume();
    }
});

// The numbers index the names in WebAudio::contextState, so the two must change together.
EM_JS(int, nest_audio_state, (), {
    var ctx = Module['nestAudio'].ctx;
    if (!ctx) return 0;
    return ctx.state === 'running' ? 2 : ctx.state === 'closed' ? 3 : 1;
});

// ---- the port -----------------------------------------------------------------------

namespace web {

WebAudio::WebAudio() { nest_audio_init(); }

int WebAudio::bufferFor(const rt::SoundData& sound) {
    auto it = m_buffers.find(&sound);
    // A different sound at the address of a released one is copied anew.
    if (it != m_buffers.end() && it->second.name == sound.name && it->second.frames == sound.frameCount())
        return it->second.buffer;
    Registered r{sound.name, sound.frameCount(), 0};
    // A streamed tune is decoded whole once, into the browser's own buffer: the page plays
    // every voice from one, and the samples here are gone when this returns.
    const std::vector<int16_t> streamed = sound.stream ? sound.allSamples() : std::vector<int16_t>();
    // The streamed vector must live until the register call returns; that call copies the samples,
    // so nothing in the page points at them afterwards.
    const int16_t* samples = sound.stream ? streamed.data() : sound.samples.data();
    r.buffer = nest_audio_register(samples, int(sound.frameCount()), sound.channels, sound.sampleRate);
    m_buffers[&sound] = r;
    return r.buffer;
}

rt::VoiceId WebAudio::start(std::shared_ptr<const rt::SoundData> sound, double startMs, int plays, double volume,
                            double pan) {
    // Voice ids count up from 1, so 0 can stand for a voice that was not started.
    if (!sound || sound->channels < 1 || sound->sampleRate <= 0) return 0;
    return nest_audio_start(bufferFor(*sound), startMs, plays, volume, pan);
}

void WebAudio::stop(rt::VoiceId voice) { nest_audio_stop(voice); }
void WebAudio::setVolume(rt::VoiceId voice, double volume, double pan) { nest_audio_set(voice, volume, pan); }
double WebAudio::positionMs(rt::VoiceId voice) const { return nest_audio_position(voice); }
bool WebAudio::isPlaying(rt::VoiceId voice) const { return nest_audio_playing(voice) != 0; }
void WebAudio::stopAll() { nest_audio_stop_all(); }

std::vector<rt::VoiceId> WebAudio::takeEnded() {
    std::vector<rt::VoiceId> out;
    int chunk[64];
    // Takes ids in chunks until a call returns none, so more than 64 ends at once still all come
    // out in one call.
    for (int n; (n = nest_audio_take_ended(chunk, 64)) > 0;) out.insert(out.end(), chunk, chunk + n);
    return out;
}

void WebAudio::unlock() { nest_audio_unlock(); }
void WebAudio::setPaused(bool paused) { nest_audio_pause(paused ? 1 : 0); }

std::string WebAudio::contextState() const {
    static const char* names[] = {"none", "suspended", "running", "closed"};
    return names[nest_audio_state()];
}

}  // namespace web
