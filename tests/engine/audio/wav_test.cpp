// WAV files: reading what the generator writes, and clear errors for broken files.
#include "engine/audio/wav.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/audio/audio_clip.h"
#include "engine/audio/generated_audio.h"
#include "engine/runtime/file_reader.h"
#include "engine/runtime/log.h"
#include "engine/scenes/content.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Builds WAV images byte by byte, in memory or in a fresh temporary folder, and reads them back
// through decode_wav, AudioClip::load and Content to check lengths, samples and error texts.
// wav_bytes makes the images, including one whose header promises more than it holds; write_file
// and TempDir put them on disk and clear them away. Samples are read lazily, so the test for that
// loads the clip first, changes the file second and asks for samples last.
struct TempDir {
  fs::path path;
  TempDir() {
    // The process id keeps test processes that run side by side apart, and the counter keeps apart
    // two folders in one test, such as gen and root below.
    path = fs::temp_directory_path() /
           ("corvane_wav_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(path);
  }
  ~TempDir() {
    // The error_code overload reports failure without throwing; an exception that left a
    // destructor would end the process. Symbolic links are removed themselves, not what they point
    // to.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  static inline int counter = 0;
};

// Gives a 44-byte header and then the data bytes. A declared_data of 0 or more replaces the size
// in the data chunk alone: 100 mono 16-bit frames declared as 5000 make a file that promises 5000
// bytes and holds 200.
std::vector<uint8_t> wav_bytes(int rate, int channels, int bits, int format, size_t frames,
                               long declared_data = -1) {
  std::vector<uint8_t> b;
  // WAV numbers are stored low byte first: 22050, or 0x5622, becomes 22 56 00 00.
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  // Multiplies before dividing, so that samples under a byte work: 100 * 1 * 4 / 8 is 50 bytes,
  // while bits / 8 taken first would be 0.
  size_t data = frames * channels * bits / 8;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // What follows this field: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the head of the data
  // chunk, then the data.
  put32(static_cast<uint32_t>(36 + data));
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(16);
  put16(static_cast<uint16_t>(format));
  put16(static_cast<uint16_t>(channels));
  put32(static_cast<uint32_t>(rate));
  put32(static_cast<uint32_t>(rate * channels * bits / 8));
  put16(static_cast<uint16_t>(channels * bits / 8));
  put16(static_cast<uint16_t>(bits));
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(declared_data < 0 ? static_cast<uint32_t>(data) : static_cast<uint32_t>(declared_data));
  b.resize(b.size() + data, 0x40);
  return b;
}

void write_file(const fs::path& p, const std::vector<uint8_t>& bytes) {
  // ofstream does not create folders. The stream below is a temporary, so the file is closed
  // before the function returns.
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST(Wav, LengthComesFromTheHeaderForEachSampleFormat) {
  struct Case {
    int rate, channels, bits, format;
    size_t frames;
  };
  // Length is frames / rate, whatever the channels and sample size: 11025 frames at 22050 Hz are
  // 0.5 s. Format 1 is integer PCM and 3 is float.
  for (Case c :
       {Case{22050, 1, 16, 1, 11025}, Case{44100, 2, 16, 1, 44100}, Case{8000, 1, 8, 1, 4000},
        Case{48000, 2, 24, 1, 12000}, Case{16000, 1, 32, 3, 16000}}) {
    WavData d;
    std::string error;
    ASSERT_TRUE(decode_wav(wav_bytes(c.rate, c.channels, c.bits, c.format, c.frames), d, error))
        << error;
    EXPECT_EQ(d.frames(), c.frames);
    EXPECT_DOUBLE_EQ(d.length_seconds(), static_cast<double>(c.frames) / c.rate);
  }
}

// Float samples outside the 16-bit range are clamped, and one that is no number is silence.
TEST(Wav, FloatSamplesBecomeSixteenBitsWhateverTheyHold) {
  // The values fit a clamp to -1..1 and a scale of 32767 with the fraction dropped: 0.5 gives
  // 16383.5, so 16383, and minus infinity stops at -32767, not -32768.
  const struct {
    float in;
    int16_t out;
  } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0},
               {-std::numeric_limits<float>::quiet_NaN(), 0},
               {std::numeric_limits<float>::infinity(), 32767},
               {-std::numeric_limits<float>::infinity(), -32767},
               {2.0f, 32767},
               {0.5f, 16383},
               {0.0f, 0}};
  const size_t n = std::size(cases);
  std::vector<uint8_t> bytes = wav_bytes(16000, 1, 32, 3, n);
  // The samples are the last 4 * n bytes, so with 7 cases the first starts 28 bytes from the end.
  // The float's bits are copied as they lie in memory, which fits the file on a little-endian
  // machine.
  for (size_t i = 0; i < n; ++i)
    std::memcpy(bytes.data() + bytes.size() - 4 * (n - i), &cases[i].in, 4);
  WavData d;
  std::string error;
  ASSERT_TRUE(decode_wav(bytes, d, error)) << error;
  // Asserted, since the loop below would read past the end of a shorter result.
  ASSERT_EQ(d.samples.size(), n);
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(d.samples[i], cases[i].out) << cases[i].in;
}

TEST(Wav, WrittenFilesReadBackSampleForSample) {
  TempDir dir;
  // Six values in two channels are 3 frames, hence the length of 3 / 11025 s. Both ends of the
  // 16-bit range are among them.
  std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 7};
  std::string error;
  // Folder "a" does not exist yet, so the writer has to create it.
  ASSERT_TRUE(write_wav_file(dir.path / "a" / "b.wav", 11025, 2, samples, error)) << error;
  auto clip = AudioClip::load(dir.path / "a" / "b.wav", "b.wav", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples(), samples);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_FLOAT_EQ(clip->length(), 3.0f / 11025.0f);
}

TEST(Wav, BrokenFilesFailTheLoadNamingFileAndFault) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* fault;
  };
  std::vector<uint8_t> not_riff = {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0};
  auto truncated = wav_bytes(22050, 1, 16, 1, 100, 5000);
  auto no_data = wav_bytes(22050, 1, 16, 1, 0);
  no_data.erase(no_data.end() - 8, no_data.end());  // drop the data chunk header
  auto adpcm = wav_bytes(22050, 1, 4, 2, 100);
  std::vector<Case> cases = {
      {"ogg", not_riff, "not a RIFF/WAVE file"},
      {"short", truncated, "data chunk is truncated (5000 bytes declared, 200 present)"},
      {"headless", no_data, "no data chunk"},
      {"adpcm", adpcm, "unsupported sample format (format 2, 4 bits)"},
  };
  // The case name serves twice: as the file's base name under audio/ and as the asset name Content
  // looks up.
  TempDir dir;
  for (const auto& c : cases)
    write_file(dir.path / "audio" / (std::string(c.name) + ".wav"), c.bytes);
  // What stands where a sound should be but is no sound file at all.
  const fs::path audio = dir.path / "audio";
  fs::create_directory(audio / "folder.wav");
  // Opening a FIFO to read waits for a writer, and /dev/zero has no end. The kind of file must be
  // checked before reading, or the load would hang.
  ASSERT_EQ(::mkfifo((audio / "fifo.wav").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", audio / "zeros.wav");
  fs::create_symlink(audio / "loop.wav", audio / "loop.wav");
  write_file(audio / "huge.wav", wav_bytes(22050, 1, 16, 1, 10));
  // One byte over the cap. The file begins as a valid WAV, so its size is the one thing to refuse.
  fs::resize_file(audio / "huge.wav", file_size_cap(FileKind::Wav) + 1);  // sparse: costs no disk
  // Added after the writing loop on purpose: write_file would otherwise open the FIFO and the
  // device for these rows.
  cases.push_back({"folder", {}, "cannot open (a folder, not a file)"});
  cases.push_back({"fifo", {}, "cannot open (a FIFO, not a regular file)"});
  cases.push_back({"zeros", {}, "cannot open (a device, not a regular file)"});
  cases.push_back({"loop", {}, "cannot open (a loop of symbolic links, not a regular file)"});
  cases.push_back({"huge", {}, "cannot open (larger than the 64 MiB limit)"});
  Content content(dir.path);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AssetLookup found = content.asset(AudioClip::kAssetKind, c.name);
    EXPECT_FALSE(found.asset);
    EXPECT_EQ(found.error, "asset audio_clip '" + std::string(c.name) + "' failed to load: audio/" +
                               c.name + ".wav: " + c.fault);
  }
}

// A clip knows its length from the header alone; its samples are read when a mixer first asks,
// and a file gone bad by then plays as silence with one line, never a crash.
TEST(Wav, SamplesAreReadWhenFirstAskedFor) {
  struct Case {
    const char* name;
    // Runs between loading the clip and the first call of samples().
    std::function<void(const fs::path&)> after_load;
    std::vector<int16_t> samples;
    std::string logged;  // a part of the one line, or empty for none
  };
  const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 7};
  // The second row is accepted because rate, channels and frame count still match the loaded
  // header: 11025 Hz, 2 channels, 3 frames. The last row holds the same six values as 22050 Hz
  // mono, which is 6 frames, and is refused.
  const Case cases[] = {
      {"untouched", [](const fs::path&) {}, samples, ""},
      {"rewritten with other samples",
       [](const fs::path& f) {
         std::string e;
         // ASSERT returns from this lambda only; the test goes on.
         ASSERT_TRUE(write_wav_file(f, 11025, 2, std::vector<int16_t>{1, 2, 3, 4, 5, 6}, e));
       },
       {1, 2, 3, 4, 5, 6},
       ""},
      {"removed", [](const fs::path& f) { fs::remove(f); }, {}, "plays as silence"},
      {"cut short", [](const fs::path& f) { fs::resize_file(f, 50); }, {}, "truncated"},
      {"another layout",
       [](const fs::path& f) {
         std::string e;
         ASSERT_TRUE(write_wav_file(f, 22050, 1, std::vector<int16_t>{1, 2, 3, 4, 5, 6}, e));
       },
       {},
       "changed since it was loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path / "b.wav";
    std::string error;
    ASSERT_TRUE(write_wav_file(file, 11025, 2, samples, error)) << error;
    // Starts before the load, so a line written while loading would count too.
    LogCapture log;
    auto clip = AudioClip::load(file, "b.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frames(), 3u);
    EXPECT_FLOAT_EQ(clip->length(), 3.0f / 11025.0f);
    c.after_load(file);
    EXPECT_EQ(clip->samples(), c.samples);
    EXPECT_EQ(clip->samples(), c.samples);  // asked again: read once
    if (c.logged.empty()) {
      // front() is evaluated only when the check fails, and then there is a line to show.
      EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    } else {
      // One line although the samples were asked for twice: a failed read is not tried again.
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
      EXPECT_NE(log.lines()[0].find("b.wav"), std::string::npos) << log.lines()[0];
    }
  }
}

TEST(GeneratedAudio, ClipsAreFoundThroughTheSearchPathAndContentWins) {
  TempDir gen, root;
  // boom exists in gen alone. click exists in both, 8000 frames or 1.0 s in gen and 4000 frames or
  // 0.5 s in root, so its length tells which file was used.
  std::string error;
  std::vector<int16_t> one_second(8000, 0), half(4000, 0);
  ASSERT_TRUE(write_wav_file(gen.path / "audio" / "sfx" / "boom.wav", 8000, 1, one_second, error));
  ASSERT_TRUE(write_wav_file(gen.path / "audio" / "sfx" / "click.wav", 8000, 1, one_second, error));
  ASSERT_TRUE(write_wav_file(root.path / "audio" / "sfx" / "click.wav", 8000, 1, half, error));
  ::setenv("CORVANE_GENERATED_DIR", gen.path.c_str(), 1);
  Content content(root.path);
  // Counts boom alone, since click is already in the content. The variable is needed during this
  // call; the lookups below work after it is unset.
  EXPECT_EQ(register_generated_audio(content), 1);
  ::unsetenv("CORVANE_GENERATED_DIR");
  auto boom = content.get<AudioClip>("sfx/boom", &error);
  ASSERT_TRUE(boom) << error;
  EXPECT_FLOAT_EQ(boom->length(), 1.0f);
  auto click = content.get<AudioClip>("sfx/click", &error);
  ASSERT_TRUE(click) << error;
  EXPECT_FLOAT_EQ(click->length(), 0.5f);
}

}  // namespace
}  // namespace corvane
