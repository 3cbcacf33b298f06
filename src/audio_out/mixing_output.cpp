#include "audio_out/mixing_output.hpp"

#include <algorithm>

namespace audio_out {

MixingOutput::MixingOutput(int sampleRate, int channels)
    : sampleRate_(std::max(sampleRate, 1)), channels_(std::max(channels, 1)) {
    held_.reserve(kMaxVoices);
}

void MixingOutput::collect() {
    while (auto id = retired_.pop()) {
        auto it = std::find_if(held_.begin(), held_.end(), [&](const auto& h) { return h.first == *id; });
        if (it == held_.end()) continue;
        *it = std::move(held_.back());
        held_.pop_back();
    }
}

void MixingOutput::flush() {
    collect();
    while (!waiting_.empty() && commands_.push(waiting_.front())) waiting_.pop_front();
}

void MixingOutput::send(const Command& c) {
    flush();
    // Order matters (a stop after its start): nothing overtakes a waiting command.
    if (waiting_.empty() && commands_.push(c)) return;
    waiting_.push_back(c);
    if (waiting_.size() <= kMaxWaiting) return;
    const Command dropped = waiting_.front();
    waiting_.pop_front();
    if (dropped.kind == Command::Kind::Start)
        std::erase_if(held_, [&](const auto& h) { return h.first == dropped.id; });
}

void MixingOutput::start(engine::VoiceId id, const engine::AudioClipRef& clip, float gain, float pitch, bool loop) {
    if (!clip) return;
    held_.emplace_back(id, clip);
    send(Command{Command::Kind::Start, id, clip.get(), gain, pitch, loop});
}

void MixingOutput::stop(engine::VoiceId id) { send(Command{Command::Kind::Stop, id}); }

void MixingOutput::setGain(engine::VoiceId id, float gain) {
    send(Command{Command::Kind::Gain, id, nullptr, gain});
}

std::size_t MixingOutput::heldClips() {
    flush();
    return held_.size();
}

MixVoice* MixingOutput::find(engine::VoiceId id) {
    for (std::size_t i = 0; i < live_; ++i)
        if (voices_[i].id == id && !voices_[i].finished) return &voices_[i];
    return nullptr;
}

void MixingOutput::apply(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Start:
            if (live_ == kMaxVoices) {
                retired_.push(c.id);  // never full: see retired_
                return;
            }
            voices_[live_++] = makeVoice(c.id, *c.clip, c.gain, c.pitch, c.loop, sampleRate_);
            return;
        case Command::Kind::Stop:
            if (MixVoice* v = find(c.id)) v->stopping = true;
            return;
        case Command::Kind::Gain:
            if (MixVoice* v = find(c.id)) v->targetGain = std::max(c.gain, 0.0f);
            return;
    }
}

void MixingOutput::render(std::span<float> out) {
    while (auto c = commands_.pop()) apply(*c);
    mixVoices(std::span(voices_.data(), live_), out, channels_);
    // Finished voices go back to the main thread; the table stays packed.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < live_; ++i) {
        if (voices_[i].finished) retired_.push(voices_[i].id);
        else voices_[kept++] = voices_[i];
    }
    live_ = kept;
}

}  // namespace audio_out
