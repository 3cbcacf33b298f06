/*
 * Passes voice commands from the game's thread to the audio callback and finished voice ids back.
 * Starts, stops and gain changes join a pending list; update first lets go of the clips whose ids
 * came back, then pushes commands into the ring; render drains that ring, mixes the table and
 * returns the ids that ended. A clip stays held from its start until its id returns or its start
 * is dropped unsent.
 */
#include "audio_out/mixing_output.hpp"

#include <algorithm>
#include <cmath>

namespace audio_out {

MixingOutput::MixingOutput(int sampleRate, int channels)
    : sampleRate_(std::max(sampleRate, 1)), channels_(std::max(channels, 1)) {
    held_.reserve(kMaxVoices);
    pending_.reserve(kCommands);
}

void MixingOutput::collect() {
    while (auto id = retired_.pop()) {
        // The last entry takes the place of the one removed, since the order of held_ carries no
        // meaning.
        auto it = std::find_if(held_.begin(), held_.end(), [&](const auto& h) { return h.first == *id; });
        if (it == held_.end()) continue;
        *it = std::move(held_.back());
        held_.pop_back();
    }
}

void MixingOutput::gather(const Command& c) {
    pending_.push_back(c);
    if (pending_.size() <= kMaxPending) return;
    const Command dropped = pending_.front();
    pending_.erase(pending_.begin());
    // A start dropped here never reaches the callback, so its id would never come back and
    // collect() could not release the clip.
    if (dropped.kind == Command::Kind::Start)
        std::erase_if(held_, [&](const auto& h) { return h.first == dropped.id; });
}

void MixingOutput::start(engine::VoiceId id, const engine::AudioClipRef& clip, float gain, float pitch, bool loop) {
    if (!clip) return;
    // Held before the command is queued, because the command carries only a raw pointer to the
    // clip.
    held_.emplace_back(id, clip);
    gather(Command{Command::Kind::Start, id, clip.get(), gain, pitch, loop});
}

void MixingOutput::stop(engine::VoiceId id) { gather(Command{Command::Kind::Stop, id}); }

void MixingOutput::setGain(engine::VoiceId id, float gain) {
    gather(Command{Command::Kind::Gain, id, nullptr, gain});
}

void MixingOutput::update() {
    collect();
    // In order (a stop after its start), and no more than one ring's worth.
    std::size_t sent = 0;
    while (sent < pending_.size() && sent < kCommands && commands_.push(pending_[sent])) ++sent;
    // The rest keeps its order for the next update: with 300 pending and an empty ring, 256 go and
    // 44 wait.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(sent));
}

MixVoice* MixingOutput::find(engine::VoiceId id) {
    // A voice finished earlier in this block is still in the table until render packs it, so it is
    // passed over.
    for (std::size_t i = 0; i < live_; ++i)
        if (voices_[i].id == id && !voices_[i].finished) return &voices_[i];
    return nullptr;
}

// Voices from `firstNew` on were started in this block and have not sounded:
// a gain change sets them at once and a stop silences them before they do.
void MixingOutput::apply(const Command& c, std::size_t firstNew) {
    const auto isNew = [&](const MixVoice* v) { return v >= voices_.data() + firstNew; };
    switch (c.kind) {
        case Command::Kind::Start:
            if (live_ == kMaxVoices) {
                // The id goes straight back so that the main thread releases the clip of a voice
                // that never played.
                retired_.push(c.id);  // never full: see retired_
                return;
            }
            voices_[live_++] = makeVoice(c.id, *c.clip, c.gain, c.pitch, c.loop, sampleRate_);
            return;
        case Command::Kind::Stop:
            if (MixVoice* v = find(c.id)) (isNew(v) ? v->finished : v->stopping) = true;
            return;
        case Command::Kind::Gain:
            if (MixVoice* v = find(c.id)) {
                v->targetGain = std::isfinite(c.gain) ? std::max(c.gain, 0.0f) : 0.0f;
                if (isNew(v)) v->gain = v->targetGain;
            }
            return;
    }
}

void MixingOutput::render(std::span<float> out) {
    // Taken before the ring is drained: with 3 voices live, those started now sit from index 3 on.
    const std::size_t firstNew = live_;
    while (auto c = commands_.pop()) apply(*c, firstNew);
    mixVoices(std::span(voices_.data(), live_), out, channels_);
    // Finished voices go back to the main thread; the table stays packed.
    std::size_t kept = 0;
    // With A, B, C live and B finished, B's id is returned, C moves to slot 1 and live_ becomes 2.
    for (std::size_t i = 0; i < live_; ++i) {
        if (voices_[i].finished) retired_.push(voices_[i].id);
        else voices_[kept++] = voices_[i];
    }
    live_ = kept;
}

}  // namespace audio_out
