// Parses and plays tune strings.
#include "tune.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace cardload {

namespace {

// Turns a tune string into a list of tones with times in milliseconds and hands such lists to a
// speaker. TuneReader walks the text once from left to right; tempo, octave, length and
// articulation are state that lasts until a later command changes it, so the order of commands
// matters. Notes and pauses pass through Duration, which applies tempo and dots, and a note's time
// is then split into sound and gap. An error throws, so no partial list comes back. The speakers
// receive finished tones and know nothing of the syntax.
class TuneReader {
public:
    explicit TuneReader(std::string_view text) : text_(text) {}

    std::vector<Tone> Read() {
        std::vector<Tone> tones;
        // SkipBlanks is false at the end of the text, which keeps the read of the next character
        // in range.
        while (SkipBlanks()) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_++])));
            if (c >= 'A' && c <= 'G') {
                tones.push_back(Note(c));
            } else if (c == 'N') {
                const int n = Number(0, 84);
                // Note numbers start at 1 and keys at 0, so N46 is key 45, the 440 Hz A. N0 is a
                // pause of the current length and takes no dots.
                tones.push_back(n == 0 ? Pause(length_, 0) : Sounding(n - 1, length_, Dots()));
            } else if (c == 'P') {
                const int l = Number(1, 64);
                tones.push_back(Pause(l, Dots()));
            } else if (c == 'T') {
                tempo_ = Number(32, 255);
            } else if (c == 'O') {
                octave_ = Number(0, 6);
            } else if (c == 'L') {
                length_ = Number(1, 64);
            } else if (c == '>') {
                // At the highest octave this has no effect and is no error, unlike an O number out
                // of range; the same holds for < at octave 0.
                if (octave_ < 6) ++octave_;
            } else if (c == '<') {
                if (octave_ > 0) --octave_;
            } else if (c == 'M') {
                Articulation();
            } else {
                throw TuneError();
            }
        }
        return tones;
    }

private:
    bool SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == ';')) ++at_;
        return at_ < text_.size();
    }
    bool HasDigit() const { return at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])); }
    // Reads a number that must follow directly, without blanks, and must lie within low to high,
    // both included.
    int Number(int low, int high) {
        if (!HasDigit()) throw TuneError();
        int value = 0;
        while (HasDigit()) {
            value = value * 10 + (text_[at_++] - '0');
            // Stops a long row of digits before value can overflow an int; it never grows past
            // 100009.
            if (value > 10000) throw TuneError();
        }
        if (value < low || value > high) throw TuneError();
        return value;
    }
    int Dots() {
        int dots = 0;
        while (at_ < text_.size() && text_[at_] == '.') ++at_, ++dots;
        return dots;
    }
    // Sets the sounding share for the notes that follow; tones already in the list keep theirs.
    void Articulation() {
        if (at_ >= text_.size()) throw TuneError();
        switch (std::toupper(static_cast<unsigned char>(text_[at_++]))) {
            case 'N': fraction_ = 7.0 / 8.0; break;
            case 'L': fraction_ = 1.0; break;
            case 'S': fraction_ = 3.0 / 4.0; break;
            case 'F':
            case 'B': break;  // foreground or background play: the same here
            default: throw TuneError();
        }
    }
    Tone Note(char letter) {
        static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        // Read passes A to G only, so the index stays within the table. Semitones count from C,
        // which is why A is 9.
        int semitone = kSemitone[letter - 'A'];
        if (at_ < text_.size() && (text_[at_] == '#' || text_[at_] == '+'))
            ++at_, ++semitone;
        else if (at_ < text_.size() && text_[at_] == '-')
            ++at_, --semitone;
        // A length written on the note holds for that note alone; length_ stays as L set it.
        const int length = HasDigit() ? Number(1, 64) : length_;
        const int key = octave_ * 12 + semitone;
        // The sign can carry a note into the neighbouring octave: C- in octave 3 is key 35, the B
        // below. At the ends there is no neighbour, so C- in octave 0 (key -1) and B# in octave 6
        // (key 84) are refused.
        if (key < 0 || key > 83) throw TuneError();
        return Sounding(key, length, Dots());
    }
    // key 0 is C of octave 0; A of octave 3 is 440 Hz.
    Tone Sounding(int key, int length, int dots) {
        const double total = Duration(length, dots);
        Tone tone;
        // Twelve keys double the frequency: key 57 is one octave above key 45 and gives 880 Hz.
        tone.frequency = static_cast<int>(std::lround(440.0 * std::pow(2.0, (key - 45) / 12.0)));
        tone.toneMs = static_cast<int>(std::lround(total * fraction_));
        // The gap is what remains of the rounded total, so both parts add up to it. For 500 ms at
        // 7/8 the tone is 437.5, rounded to 438, and the gap 62; rounding 62.5 by itself would
        // give 63 and 501 in all.
        tone.restMs = static_cast<int>(std::lround(total)) - tone.toneMs;
        return tone;
    }
    Tone Pause(int length, int dots) {
        // Frequency and sounding time keep their zeros, which marks the tone as a pause.
        Tone tone;
        tone.restMs = static_cast<int>(std::lround(Duration(length, dots)));
        return tone;
    }
    double Duration(int length, int dots) const {
        // A quarter note lasts 60000 / tempo, so 500 ms at 120. Both divisors have passed a range
        // check or are defaults, so neither is zero.
        double ms = 4.0 / length * 60000.0 / tempo_;
        // Each dot multiplies again: 500 ms becomes 750 with one dot and 1125 with two.
        for (int i = 0; i < dots; ++i) ms *= 1.5;
        return ms;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int tempo_ = 120;
    int octave_ = 4;
    int length_ = 4;
    double fraction_ = 7.0 / 8.0;
};

class SilentSpeaker : public Speaker {
public:
    void Play(const std::vector<Tone>&) override {}
};

}  // namespace

std::vector<Tone> ParseTune(std::string_view tune) {
    return TuneReader(tune).Read();
}

void BellSpeaker::Play(const std::vector<Tone>& tones) {
    for (const Tone& tone : tones) {
        // A failed write gives up the rest of the tune, its waiting time included. A pause rings
        // nothing but still waits.
        if (tone.frequency > 0 && ::write(fd_, "\a", 1) < 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(tone.toneMs + tone.restMs));
    }
}

void RecordingSpeaker::Play(const std::vector<Tone>& tones) {
    // Opened for appending on each call, so the tunes of several plays follow one another in the
    // file.
    std::ofstream out(path_, std::ios::app);
    for (const Tone& tone : tones) {
        if (tone.frequency > 0) out << "tone " << tone.frequency << ' ' << tone.toneMs << '\n';
        if (tone.restMs > 0) out << "rest " << tone.restMs << '\n';
    }
}

std::unique_ptr<Speaker> SpeakerFromEnvironment(int fd) {
    // An empty variable counts as unset. The log takes precedence even when fd is a terminal.
    if (const char* log = std::getenv("CARDLOAD_TUNE_LOG"); log && *log) return std::make_unique<RecordingSpeaker>(log);
    if (::isatty(fd)) return std::make_unique<BellSpeaker>(fd);
    return std::make_unique<SilentSpeaker>();
}

void PlayTune(Speaker& speaker, std::string_view tune) {
    // The string is parsed in full before playing starts, so a bad one throws before any sound.
    speaker.Play(ParseTune(tune));
}

}  // namespace cardload
