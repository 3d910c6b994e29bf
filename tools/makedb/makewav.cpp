// Writes the alert sound media.wav: a two-tone chime of 0.4 s, 16-bit PCM
// mono at 22050 Hz. Each tone is a struck note (fast attack, exponential
// decay, a quiet octave partial), and the whole sound fades in and out so it
// starts and ends without a click. The output is the same on every build.
//
//   makewav <output file>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kLength = 0.4;  // seconds
constexpr double kFade = 0.01;   // seconds of fade at each end

struct Tone {
    double start;      // seconds
    double frequency;  // Hz
};
constexpr Tone kTones[] = {{0.0, 987.77}, {0.18, 783.99}};  // B5, then G5

double toneSample(const Tone &tone, double t)
{
    const double local = t - tone.start;
    if (local < 0) return 0;
    const double attack = std::min(1.0, local / 0.004);
    const double decay = std::exp(-local * 9.0);
    const double phase = 2 * std::numbers::pi * tone.frequency * local;
    return attack * decay * (std::sin(phase) + 0.25 * std::sin(2 * phase));
}

void put16(std::vector<unsigned char> &out, unsigned value)
{
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}

void put32(std::vector<unsigned char> &out, unsigned long value)
{
    put16(out, value & 0xFFFF);
    put16(out, (value >> 16) & 0xFFFF);
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makewav <output file>\n");
        return 2;
    }
    const int frames = int(kLength * kRate);
    std::vector<unsigned char> samples;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        double value = 0;
        for (const Tone &tone : kTones) value += toneSample(tone, t);
        const double edge = std::min({1.0, t / kFade, (kLength - t) / kFade});
        value *= 0.45 * std::max(0.0, edge);
        const long level = std::lround(std::clamp(value, -1.0, 1.0) * 32767);
        put16(samples, unsigned(std::uint16_t(std::int16_t(level))));
    }

    std::vector<unsigned char> file;
    const auto tag = [&](const char *text) { file.insert(file.end(), text, text + 4); };
    tag("RIFF");
    put32(file, 36 + samples.size());
    tag("WAVE");
    tag("fmt ");
    put32(file, 16);
    put16(file, 1);  // PCM
    put16(file, 1);  // mono
    put32(file, kRate);
    put32(file, kRate * 2);  // bytes per second
    put16(file, 2);          // bytes per frame
    put16(file, 16);         // bits per sample
    tag("data");
    put32(file, samples.size());
    file.insert(file.end(), samples.begin(), samples.end());

    std::FILE *out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && ok ? 0 : 1;
}
