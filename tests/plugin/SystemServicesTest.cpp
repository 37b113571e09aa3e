// Sound volume and mute, the delay, the time zone and the standard streams, over fake backends
// and over the real ones where the machine has them.
#include "PluginTestSupport.h"
#include "plugin/Backends.h"
#include "support/ScopedEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <unistd.h>

namespace {

// A sound device whose channels are the keys of the maps. The cases use 0 for the whole output, 1
// for left and 2 for right. Every set attempt is logged before the channel is checked, so a test
// can see which channels the library tried and in what order, including channels the device lacks.
struct FakeSound : SoundBackend {
    std::map<int, double> volumes;  // the channels the device has
    std::map<int, bool> mutes;
    std::vector<std::string> calls;

    bool setVolume(int channel, double volume) override { return set("volume", volumes, channel, volume); }
    std::optional<double> volume(int channel) override { return get(volumes, channel); }
    bool setMute(int channel, bool mute) override { return set("mute", mutes, channel, mute); }
    std::optional<bool> mute(int channel) override { return get(mutes, channel); }

    template <typename T>
    bool set(const char* what, std::map<int, T>& values, int channel, T value) {
        std::string call = what;
        call += ' ';
        call += std::to_string(channel);
        calls.push_back(call);
        // A channel the device lacks refuses the set and keeps its map unchanged, which is how the
        // library sees a missing channel.
        if (!values.count(channel)) return false;
        values[channel] = value;
        return true;
    }
    template <typename T>
    static std::optional<T> get(const std::map<int, T>& values, int channel) {
        const auto found = values.find(channel);
        // A missing channel reads as nullopt, not as zero.
        return found == values.end() ? std::nullopt : std::optional<T>(found->second);
    }
};

class Sound : public PluginTest {
protected:
    void set(const char* declaration, double volume) { global<void (*)(double)>(declaration)(volume); }
    double get(const char* declaration) { return global<double (*)()>(declaration)(); }

    FakeSound sound;
    // Declared after sound, so the fake is built before ScopedBackend installs it and outlives it
    // when the fixture is destroyed.
    ScopedBackend<SoundBackend> use{sound};
};

}  // namespace

TEST_F(Sound, SettingVolumes) {
    // With the setters, the whole-volume call tries channels 0, 1 and 2 and sets each one that
    // exists. Left or right try their own channel and fall back to channel 0 only when it refuses.
    // Values above 1, below 0 or NaN make no backend call at all, so 50 is refused even though the
    // parameter is named percent.
    const struct Case {
        const char* name;
        std::map<int, double> channels;
        const char* declaration;
        double volume;
        std::vector<std::string> calls;
        std::map<int, double> after;
    } cases[] = {
        {"all channels, each regardless of the others", {{0, 0}, {2, 0}}, "SetSoundVolumeQRX(percent as double)", 0.5,
         {"volume 0", "volume 1", "volume 2"}, {{0, 0.5}, {2, 0.5}}},
        {"left", {{0, 0}, {1, 0}}, "SetSoundVolumeLeftQRX(percent as double)", 0.25, {"volume 1"}, {{0, 0}, {1, 0.25}}},
        {"left without a left channel sets the whole output", {{0, 0}}, "SetSoundVolumeLeftQRX(percent as double)", 0.25,
         {"volume 1", "volume 0"}, {{0, 0.25}}},
        {"right without a right channel", {{0, 0}}, "SetSoundVolumeRightQRX(percent as double)", 1.0,
         {"volume 2", "volume 0"}, {{0, 1.0}}},
        {"above 1 is refused", {{0, 0.3}}, "SetSoundVolumeQRX(percent as double)", 50, {}, {{0, 0.3}}},
        {"below 0 is refused", {{0, 0.3}}, "SetSoundVolumeLeftQRX(percent as double)", -0.1, {}, {{0, 0.3}}},
        {"NaN is refused", {{0, 0.3}}, "SetSoundVolumeRightQRX(percent as double)", std::nan(""), {}, {{0, 0.3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake persists across iterations, so each case resets both the channels and the call
        // log.
        sound.volumes = c.channels;
        sound.calls.clear();
        set(c.declaration, c.volume);
        EXPECT_EQ(sound.calls, c.calls);
        EXPECT_EQ(sound.volumes, c.after);
    }
}

// With the getters, the whole volume takes the first channel that answers in the order 0, 1, 2.
// Left falls back to channel 0 but never to right, so with only the right channel present it reads
// 0.0. A device with no channels reads 0.0 everywhere.
TEST_F(Sound, ReadingVolumesAndMute) {
    const struct Case {
        const char* name;
        std::map<int, double> volumes;
        double all, left, right;
    } volumeCases[] = {
        {"every channel", {{0, 0.1}, {1, 0.2}, {2, 0.3}}, 0.1, 0.2, 0.3},
        {"no whole-output channel", {{1, 0.2}, {2, 0.3}}, 0.2, 0.2, 0.3},
        {"only the whole output", {{0, 0.4}}, 0.4, 0.4, 0.4},
        {"only the right", {{2, 0.3}}, 0.3, 0.0, 0.3},
        {"no device", {}, 0.0, 0.0, 0.0},
    };
    for (const Case& c : volumeCases) {
        SCOPED_TRACE(c.name);
        sound.volumes = c.volumes;
        EXPECT_EQ(get("GetSoundVolumeQRX as double"), c.all);
        EXPECT_EQ(get("GetSoundVolumeLeftQRX as double"), c.left);
        EXPECT_EQ(get("GetSoundVolumeRightQRX as double"), c.right);
    }

    // Mute is decided by the first channel that answers, in the order 0, 1, 2, and reads false
    // when none answers.
    const auto muted = global<bool (*)()>("GetSoundMuteQRX as boolean");
    const struct {
        const char* name;
        std::map<int, bool> mutes;
        bool muted;
    } muteCases[] = {
        {"the first channel that answers decides", {{0, false}, {1, true}}, false},
        {"no whole-output switch", {{1, true}, {2, false}}, true},
        {"no switch at all", {}, false},
    };
    for (const auto& c : muteCases) {
        SCOPED_TRACE(c.name);
        sound.mutes = c.mutes;
        EXPECT_EQ(muted(), c.muted);
    }

    // Only channel 1 exists, yet all three channels are tried; the one present is set.
    sound.mutes = {{1, false}};
    sound.calls.clear();
    global<void (*)(bool)>("SetSoundMuteQRX(mute as boolean)")(true);
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"mute 0", "mute 1", "mute 2"}));
    EXPECT_TRUE(sound.mutes[1]);
}

// The default card's "Master"; the volume and mute it had are put back as they were.
TEST_F(Sound, AlsaMixer) {
    SoundBackend& alsa = linuxBackend<SoundBackend>();
    // The test writes back the volume and mute it read, so the machine's settings end as they
    // began; if the Master control cannot be read, the test is skipped.
    const std::optional<double> volume = alsa.volume(0);
    if (!volume) GTEST_SKIP() << "no sound card with a Master control";
    EXPECT_TRUE(alsa.setVolume(0, *volume));
    EXPECT_NEAR(*alsa.volume(0), *volume, 0.02);
    if (const std::optional<bool> mute = alsa.mute(0)) {
        EXPECT_TRUE(alsa.setMute(0, *mute));
        EXPECT_EQ(alsa.mute(0), mute);
    }
}

namespace {

// Time moves only when the delay sleeps, plus a little on every reading; or follows a script.
struct FakeClock : ClockBackend {
    // Starts at 1'000'000'000 ns. Each unscripted reading advances 100'000 ns (0.1 ms), so a loop
    // that only reads the clock still reaches its deadline: a 0.1 s wait takes about 1000
    // readings.
    int64_t now = 1'000'000'000;
    int64_t readingCost = 100'000;
    std::deque<int64_t> script;  // readings to give first
    int readings = 0;
    std::vector<int64_t> sleeps;
    int yields = 0;

    int64_t nowNanoseconds() override {
        ++readings;
        if (!script.empty()) {
            // A scripted reading also sets now, so later unscripted readings continue from it.
            now = script.front();
            script.pop_front();
            return now;
        }
        return now += readingCost;
    }
    void sleepNanoseconds(int64_t duration) override {
        sleeps.push_back(duration);
        now += duration;
    }
    void yieldProcessor() override { ++yields; }
};

constexpr int64_t kMillisecond = 1'000'000;
// One sixtieth of a second, 16'666'666 ns after integer division.
constexpr int64_t kTick = 1'000'000'000 / 60;

class Delay : public PluginTest {
protected:
    void delay(double seconds, PluginInteger mode = 0) {
        global<void (*)(double, PluginInteger)>("DelayQRX(time as double, mode as integer)")(seconds, mode);
    }
    FakeClock clock;
};

}  // namespace

TEST_F(Delay, ReturnsAtOnceForNothingToWait) {
    ScopedBackend<ClockBackend> use(clock);
    const auto delayOnly = global<void (*)(double)>("DelayQRX(time as double)");
    // Zero, negative, NaN, negative infinity and half a millisecond each return without sleeping
    // or yielding.
    for (double seconds : {0.0, -1.0, 0.0005, std::nan(""), -double(INFINITY)}) {
        SCOPED_TRACE(seconds);
        delayOnly(seconds);
        EXPECT_TRUE(clock.sleeps.empty());
        EXPECT_EQ(clock.yields, 0);
    }
}

TEST_F(Delay, SleepsInTicksThenTenMillisecondsThenSpins) {
    ScopedBackend<ClockBackend> use(clock);
    const int64_t start = clock.now;
    // Worked through for 0.1 s: after four ticks about 66.7 ms have passed and 33.3 ms remain, so
    // a fifth tick is taken; after it about 16.7 ms remain, which is under 20, so 10 ms sleeps
    // follow, then yielding until the deadline.
    delay(0.1);
    const int64_t deadline = start + 100 * kMillisecond;
    EXPECT_GE(clock.now, deadline);
    // Readings advance the clock by only 0.1 ms each, so the wait overshoots the deadline by less
    // than a millisecond.
    EXPECT_LT(clock.now, deadline + kMillisecond);
    ASSERT_FALSE(clock.sleeps.empty());
    int ticks = 0;
    for (int64_t sleep : clock.sleeps) {
        EXPECT_TRUE(sleep == kTick || sleep == 10 * kMillisecond) << sleep;
        ticks += sleep == kTick;
    }
    EXPECT_EQ(ticks, 5);  // while more than 20 ms remain
    EXPECT_GT(clock.yields, 0);

    // Mode 63 leaves out every step: only the clock is read until the deadline.
    clock = FakeClock();
    // 63 sets all six low bits.
    delay(0.1, 63);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(clock.yields, 0);
    EXPECT_GE(clock.readings, 1000);

    clock = FakeClock();
    // The test requires that with this mode there are no yields and every sleep is a whole tick.
    delay(0.1, 1 | 16);
    EXPECT_EQ(clock.yields, 0);
    for (int64_t sleep : clock.sleeps) EXPECT_EQ(sleep, kTick);
}

TEST_F(Delay, VeryLongTimesAreCappedWithoutOverflow) {
    ScopedBackend<ClockBackend> use(clock);
    // INT32_MAX milliseconds, 2147483.647 s, which is the last case's value exactly.
    const int64_t longest = int64_t(INT32_MAX) * kMillisecond;
    for (double seconds : {1e12, 1e300, double(INFINITY), 2147483.647}) {
        SCOPED_TRACE(seconds);
        // The clock jumps to just before the longest wait, then past it.
        clock = FakeClock();
        // Readings in order: start at 0, two just before the longest wait, then one past it.
        // Exactly four readings shows the wait ended at start plus the cap. Had 1e300 s been
        // converted to nanoseconds uncapped, it would overflow int64_t, and an uncapped deadline
        // would keep the fake clock being read.
        clock.script = {0, longest - kMillisecond, longest - kMillisecond, longest + 1};
        delay(seconds, 63);
        EXPECT_EQ(clock.readings, 4);
    }
}

TEST_F(Delay, PendingEventsRunWhileWaiting) {
    int argc = 1;
    char name[] = "plugin_backend_tests";
    char* argv[] = {name, nullptr};
    // A live QCoreApplication is needed for the zero-delay timer to post an event that a delay can
    // process.
    QCoreApplication application(argc, argv);
    const struct {
        PluginInteger mode;
        bool runs;
    } cases[] = {{0, true}, {32, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        bool ran = false;
        QTimer::singleShot(0, &application, [&ran] { ran = true; });
        QElapsedTimer timer;
        timer.start();
        delay(0.05, c.mode);
        EXPECT_GE(timer.elapsed(), 50);
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_EQ(ran, c.runs);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);  // the event was left for later, not thrown away
    }
}

namespace {

// offset is the signed GMT offset in seconds, 19800 for +5:30; an empty place stands for no known
// location.
struct FakeTimeZone : TimeZoneBackend {
    int32_t offset = 0;
    std::optional<Coordinates> place;
    int32_t gmtOffsetSeconds() override { return offset; }
    std::optional<Coordinates> location() override { return place; }
};

class TimeZone : public PluginTest {
protected:
    struct Fields {
        int total, hours, minutes, seconds;
        double latitude, longitude;
    };
    // Each call creates a fresh TimeZoneQRX, so it reads whatever the fake holds at that moment;
    // the ObjectRef releases the instance on return, keeping teardown's counts equal.
    Fields read() {
        const ObjectRef zone = host.newInstance("TimeZoneQRX");
        const auto get = [&](const char* name) { return host.property(zone.get(), name); };
        return {get("GmtDeltaTotalseconds").toInt(), get("GmtDeltaHours").toInt(), get("GmtDeltaMinutes").toInt(),
                get("GmtDeltaSeconds").toInt(),      get("Latitude").toDouble(),  get("Longitude").toDouble()};
    }
};

}  // namespace

TEST_F(TimeZone, OffsetsCarryTheirSign) {
    FakeTimeZone fake;
    ScopedBackend<TimeZoneBackend> use(fake);
    const struct {
        int32_t offset;
        int hours, minutes, seconds;
    } cases[] = {
        {-18000, -5, 0, 0}, {19800, 5, 30, 0}, {-12600, -3, -30, 0}, {45296, 12, 34, 56}, {-1, 0, 0, -1}, {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        fake.offset = c.offset;
        const Fields zone = read();
        EXPECT_EQ(zone.total, c.offset);
        EXPECT_EQ(zone.hours, c.hours);
        EXPECT_EQ(zone.minutes, c.minutes);
        EXPECT_EQ(zone.seconds, c.seconds);
    }

    fake.place = Coordinates{45.0, -90.0};
    // 45 degrees / 90 = 0.5, and -90 / 90 = -1.0.
    EXPECT_DOUBLE_EQ(read().latitude, 0.5);  // in units of 90 degrees
    EXPECT_DOUBLE_EQ(read().longitude, -1.0);
    fake.place.reset();
    EXPECT_EQ(read().latitude, 0.0);

    const ObjectRef zone = host.newInstance("TimeZoneQRX");
    // Both properties refuse a write, and setProperty reports that by returning false.
    EXPECT_FALSE(host.setProperty(zone.get(), "GmtDeltaHours", 3));  // read-only
    EXPECT_FALSE(host.setProperty(zone.get(), "Latitude", 0.1));
}

TEST_F(TimeZone, FromTheCLibraryAndTzdata) {
    const struct {
        const char* tz;
        std::optional<int> offset;  // nothing: the zone keeps summer time
        double latitude, longitude;  // degrees
    } cases[] = {
        {"Asia/Kolkata", 19800, 22 + 32 / 60.0, 88 + 22 / 60.0},
        {":Pacific/Marquesas", -34200, -9.0, -(139 + 30 / 60.0)},
        {"Asia/Calcutta", 19800, 22 + 32 / 60.0, 88 + 22 / 60.0},  // a link to Asia/Kolkata
        {"America/Resolute", std::nullopt, 74 + 41 / 60.0 + 44 / 3600.0, -(94 + 49 / 60.0 + 45 / 3600.0)},
        {"UTC", 0, 0.0, 0.0},
        {"EST5", -18000, 0.0, 0.0},  // a rule, not a place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        // TZ is set only for this case; the expected coordinates are in degrees and are divided by
        // 90 before comparing. UTC and EST5 have no location and read 0.
        const ScopedEnvironment inZone("TZ", c.tz);
        const Fields zone = read();
        if (c.offset) {
            EXPECT_EQ(zone.total, *c.offset);
        }
        EXPECT_NEAR(zone.latitude, c.latitude / 90.0, 1e-9);
        EXPECT_NEAR(zone.longitude, c.longitude / 90.0, 1e-9);
    }
    tzset();  // the C library reads TZ as it was given back
}

namespace {

// Puts a pipe in place of a standard stream for the life of the object.
class RedirectedStream {
public:
    // Keeps a duplicate of the original descriptor for restoring. It puts the pipe's read end on
    // stdin, or its write end on stdout, and keeps the opposite end for the test. The original
    // copy of the end it placed is closed, so the stream holds the only one; for stdin, closing
    // the kept write end then gives end of input. If pipe fails, the stream is left alone and
    // other stays -1.
    explicit RedirectedStream(int stream) : stream(stream), saved(dup(stream)) {
        int ends[2];
        if (pipe(ends) != 0) return;
        dup2(stream == STDIN_FILENO ? ends[0] : ends[1], stream);
        other = stream == STDIN_FILENO ? ends[1] : ends[0];
        close(stream == STDIN_FILENO ? ends[0] : ends[1]);
    }
    ~RedirectedStream() {
        closeOther();
        dup2(saved, stream);
        close(saved);
        // Reaching the end of the pipe sets stdio's end-of-file or error flag, which would
        // otherwise persist on the restored stream.
        clearerr(stream == STDIN_FILENO ? stdin : stdout);
    }
    int otherEnd() const { return other; }
    void closeOther() {
        if (other >= 0) close(other);
        other = -1;
    }

private:
    int stream;
    int saved;
    int other = -1;
};

}  // namespace

TEST_F(PluginTest, StandardInputThroughAPipe) {
    const ObjectRef input = host.newInstance("StdinQRX");
    const auto read = [&](PluginInteger count) {
        return StringRef(classMethod<REALstring (*)(REALobject, PluginInteger)>("StdinQRX", "Read(count as integer) as string")(
            input.get(), count));
    };
    RedirectedStream redirected(STDIN_FILENO);
    // Clears any end-of-file flag left on stdin, so the reads below reach the pipe.
    clearerr(stdin);
    ASSERT_EQ(write(redirected.otherEnd(), "hello", 5), 5);
    // With the only write end closed, reading past "hello" meets end of input instead of blocking.
    redirected.closeOther();

    // A zero or negative count gives nil. Then reading 3 gives "hel" as raw bytes, held only by
    // the StringRef, and a count far beyond the input returns just the remaining "lo". Once the
    // input is exhausted, reads give nil.
    EXPECT_TRUE(read(0).isNil());
    EXPECT_TRUE(read(-1).isNil());
    const StringRef first = read(3);
    EXPECT_EQ(first.bytes(), QByteArray("hel"));
    EXPECT_EQ(first.encoding(), kEncodingRawBytes);
    EXPECT_EQ(first.referenceCount(), 1);
    EXPECT_EQ(read(INT32_MAX).bytes(), QByteArray("lo"));  // up to the end of the input
    EXPECT_TRUE(read(5).isNil());
}

TEST_F(PluginTest, StandardOutputThroughAPipe) {
    const ObjectRef output = host.newInstance("StdoutQRX");
    const auto write = classMethod<void (*)(REALobject, REALstring)>("StdoutQRX", "Write(data as string)");
    // Flushed before the redirect, so output already buffered does not land in the pipe.
    std::fflush(stdout);
    QByteArray written;
    {
        RedirectedStream redirected(STDOUT_FILENO);
        write(output.get(), StringRef::fromBytes(bytesOf("ab\0c"), kEncodingRawBytes).get());
        // A nil string and an empty string add nothing, so exactly the four bytes of the first
        // write are expected.
        write(output.get(), nullptr);
        write(output.get(), StringRef::fromText("").get());
        // Without this flush the bytes could stay in stdio's buffer, and the read below would wait
        // on an empty pipe whose write end is still stdout.
        std::fflush(stdout);
        char buffer[16];
        // The pipe is read inside the scope, while the redirect still holds it open.
        const ssize_t count = ::read(redirected.otherEnd(), buffer, sizeof buffer);
        written = QByteArray(buffer, count > 0 ? count : 0);
    }
    EXPECT_EQ(written, bytesOf("ab\0c"));
}
