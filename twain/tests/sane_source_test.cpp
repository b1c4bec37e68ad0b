// The SANE Source through the library, against SANE's own test device (enabled through a SANE
// configuration directory written here): the scan writes an RGB TIFF of the device's picture
// at the resolution negotiated from the device's list; Cancel writes nothing; the Source
// Manager's list selects a Source.
#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "twain.h"
#include "twain_fixture.h"

namespace keldrin {
namespace {

namespace fs = std::filesystem;
namespace kc = veskor::platform;

std::string Capture(const std::string& command) {
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        ::pclose(p);
    }
    return out;
}

struct TiffFacts {
    long width = -1, length = -1;
    double xres = -1;
    int samples = -1;
};

// The text after a label in tiffinfo's or scanimage's report, or null.
const char* After(const std::string& text, const char* label) {
    const char* p = std::strstr(text.c_str(), label);
    return p ? p + std::strlen(label) : nullptr;
}

TiffFacts Facts(const fs::path& file) {
    const std::string info = Capture("tiffinfo '" + file.string() + "' 2>/dev/null");
    TiffFacts f;
    if (const char* p = After(info, "Image Width: ")) std::sscanf(p, "%ld Image Length: %ld", &f.width, &f.length);
    if (const char* p = After(info, "Resolution: ")) std::sscanf(p, "%lf", &f.xres);
    if (const char* p = After(info, "Samples/Pixel: ")) std::sscanf(p, "%d", &f.samples);
    return f;
}

class SaneSource : public testing::WindowsDirectory {
protected:
    // SANE reads its configuration directory once per process: one for all the tests.
    static void SetUpTestSuite() {
        sane_ = fs::temp_directory_path() / ("keldrin_sane_" + std::to_string(::getpid()));
        fs::create_directories(sane_);
        std::ofstream(sane_ / "dll.conf") << "test\n";
        std::ofstream(sane_ / "test.conf") << "number_of_devices 1\n";
        ::setenv("SANE_CONFIG_DIR", sane_.c_str(), 1);
    }
    static void TearDownTestSuite() { fs::remove_all(sane_); }
    void SetUp() override {
        WindowsDirectory::SetUp();
        ::unsetenv("KELDRIN_SANE_DEVICE");
        InstallManager(KELDRIN_DSM);
        InstallSource(SANE_SOURCE, "sane.ds");
    }
    // The resolution the negotiation must reach: the device's range (scanimage's words),
    // collected up to the first value not below 250, the last ten of them, the first of those.
    double Negotiated() {
        const std::string options = Capture("scanimage -d test -A 2>/dev/null");
        int low = 0, high = 0, step = 0;
        const char* p = After(options, "--resolution ");
        const bool found = p && std::sscanf(p, "%d..%ddpi (in steps of %d)", &low, &high, &step) == 3;
        EXPECT_TRUE(found) << options;
        if (!found || step <= 0) return -1;
        std::vector<double> values;
        for (double v = low;; v += step) {  // as the library collects them
            values.push_back(v);
            if (!(v < 250) || !(v < high)) break;
        }
        return values.size() > 10 ? values[values.size() - 10] : values.front();
    }
    static inline fs::path sane_;
};

TEST_F(SaneSource, ScanWritesTheDevicesPictureAtTheNegotiatedResolution) {
    const double dpi = Negotiated();
    ASSERT_GT(dpi, 0);
    const fs::path reference = root_ / "reference.tif";
    Capture("scanimage -d test:0 --mode Color --resolution " + std::to_string(static_cast<int>(dpi)) +
            " --format=tiff > '" + reference.string() + "' 2>/dev/null");
    const TiffFacts expected = Facts(reference);
    ASSERT_GT(expected.width, 0) << "scanimage made no reference picture";

    Twain* t = new Twain;
    backend_.PushKey('s');
    char name[256];
    std::snprintf(name, sizeof name, "%s", (root_ / "scanimg.tif").c_str());
    EXPECT_TRUE(t->ScanImage(name, sizeof name));
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
    EXPECT_FALSE(t->DSMOpen || t->DSOpen);
    delete t;
    const TiffFacts got = Facts(root_ / "scanimg.tif");
    EXPECT_EQ(got.width, expected.width);
    EXPECT_EQ(got.length, expected.length);
    EXPECT_EQ(got.samples, 3);
    EXPECT_NEAR(got.xres, dpi, 0.01);
    EXPECT_TRUE(win::AllWindows().empty());
}

// SANE's test backend reads in a thread of its own, which it cancels at once (asynchronously)
// when the picture has been read. Were that thread the first of the process to end, it would
// be loading the unwinder under the dynamic loader's lock just then; cancelled there, it leaves
// the lock taken for good, and the Source Manager's next dlclose waits for ever. Once the
// Source is open, a thread ends without needing that lock.
TEST_F(SaneSource, OnceOpenThreadsEndWithoutTheLoaderLock) {
    Twain* t = new Twain;
    ASSERT_TRUE(t->OpenDSM(0));
    ASSERT_TRUE(t->OpenDS());
    void* probe = ::dlopen(LOADER_LOCK_PROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(probe, nullptr) << ::dlerror();
    auto ended = reinterpret_cast<int (*)()>(::dlsym(probe, "ProbeThreadEnded"));
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended(), 1) << "a thread's end waited for the loader's lock";
    ::dlclose(probe);
    EXPECT_TRUE(t->CloseDS());
    EXPECT_TRUE(t->CloseDSM());
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
    delete t;
}

TEST_F(SaneSource, CancelWritesNothing) {
    Twain* t = new Twain;
    backend_.PushKey(kc::KEY_TAB);  // to Cancel
    backend_.PushKey(kc::KEY_ENTER);
    char name[256];
    std::snprintf(name, sizeof name, "%s", (root_ / "scanimg.tif").c_str());
    EXPECT_FALSE(t->ScanImage(name, sizeof name));
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
    EXPECT_FALSE(fs::exists(root_ / "scanimg.tif"));
    EXPECT_FALSE(t->DSMOpen || t->DSOpen || t->DSEnabled);
    delete t;
}

TEST_F(SaneSource, SelectionListChoosesTheSource) {
    InstallSource(FAILING_SOURCE, "failing.ds");
    Twain* t = new Twain;
    // The list starts on the default Source (the first); Down, Enter takes the second.
    backend_.PushKey(kc::KEY_DOWN);
    backend_.PushKey(kc::KEY_ENTER);
    EXPECT_TRUE(t->SelectSource(0));
    EXPECT_STREQ(t->SourceIdentity.ProductName, "SANE Scanner");
    EXPECT_FALSE(t->DSMOpen);
    // Esc keeps the choice.
    backend_.PushKey(kc::KEY_ESC);
    EXPECT_TRUE(t->SelectSource(0));
    EXPECT_STREQ(t->SourceIdentity.ProductName, "SANE Scanner");
    // Up, Enter: the failing Source, which the next acquisition opens.
    backend_.PushKey(kc::KEY_UP);
    backend_.PushKey(kc::KEY_ENTER);
    EXPECT_TRUE(t->SelectSource(0));
    EXPECT_STREQ(t->SourceIdentity.ProductName, "Failing Source");
    char name[256];
    std::snprintf(name, sizeof name, "%s", (root_ / "chosen").c_str());
    EXPECT_TRUE(t->ScanImage(name, sizeof name));
    EXPECT_EQ(SourceLogLine("OPENDS"), "OPENDS");
    EXPECT_TRUE(Boxes().empty());
    delete t;
}

}  // namespace
}  // namespace keldrin
