// Tune strings as the run time's PLAY statement takes them (T tempo, O octave, L length,
// notes A to G with # + or -, lengths and dots, N note numbers, P pauses, < and >, MN ML MS,
// MF MB) turned into tones, and the speakers that play them.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cardload {

// frequency 0 is a pause.
struct Tone {
    int frequency = 0;  // Hz, rounded
    int toneMs = 0;     // sounding
    int restMs = 0;     // silence after it (the articulation's gap)
    bool operator==(const Tone&) const = default;
};

class TuneError : public std::runtime_error {
public:
    TuneError() : std::runtime_error("Illegal function call") {}
};

// Throws TuneError for a string the statement would refuse.
std::vector<Tone> ParseTune(std::string_view tune);

class Speaker {
public:
    virtual ~Speaker() = default;
    virtual void Play(const std::vector<Tone>& tones) = 0;
};

// Rings the terminal's bell once for each tone and waits for its length.
class BellSpeaker : public Speaker {
public:
    explicit BellSpeaker(int fd) : fd_(fd) {}
    void Play(const std::vector<Tone>& tones) override;

private:
    int fd_;
};

// Appends "tone HZ MS" and "rest MS" lines to a file; takes no time.
class RecordingSpeaker : public Speaker {
public:
    explicit RecordingSpeaker(std::string path) : path_(std::move(path)) {}
    void Play(const std::vector<Tone>& tones) override;

private:
    std::string path_;
};

// The recorder when CARDLOAD_TUNE_LOG names a file; else the bell on `fd` when it is a
// terminal; else silence.
std::unique_ptr<Speaker> SpeakerFromEnvironment(int fd);

// Plays a tune string; a bad string is the run time's error.
void PlayTune(Speaker& speaker, std::string_view tune);

}  // namespace cardload
