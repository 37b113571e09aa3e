// Keyboard codes over a fake layout, over xkbcommon's layouts, and against an X server when the
// tests run under one.
#include "PluginTestSupport.h"
#include "plugin/Backends.h"
#include "support/ScopedEnvironment.h"

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

constexpr PluginInteger kShift = 0x0200;

struct FakeKeyboard : KeyboardBackend {
    std::optional<KeyboardLayout> layout;
    std::bitset<kMacKeyCodes> down;
    int keyMapReads = 0;

    std::optional<KeyboardLayout> currentLayout() override { return layout; }
    std::bitset<kMacKeyCodes> keysDown() override {
        ++keyMapReads;
        return down;
    }
};

KeyboardLayout testLayout() {
    KeyboardLayout layout;
    layout.name = "Test Layout";
    layout.keys[0][0] = {U'a'};
    layout.keys[0][1] = {U'A'};
    layout.keys[2][0] = {U'a'};  // a second key for "a": the lower code wins
    layout.keys[5][0] = {U'x'};
    layout.keys[3][1] = {U'x'};  // a lower key for "x", but only with Shift: the first level wins
    layout.keys[7][0] = {U'\u2022'};  // MacRoman 0xA5
    layout.keys[7][2] = {U'\u4E2D'};  // a character MacRoman lacks
    layout.keys[9][0] = {U'\u00B4', U'\u0301'};  // dead acute
    layout.keys[12][0] = {U'q'};
    layout.keys[14][0] = {U'e'};
    layout.keys[14][2] = {U'\u00E9'};
    layout.keys[49][0] = {U' '};
    return layout;
}

class KeyCodes : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        keyboard.layout = testLayout();
    }
    void TearDown() override {
        keys = ObjectRef();
        PluginTest::TearDown();
    }

    PluginInteger call(const char* declaration, PluginInteger value) {
        return classMethod<PluginInteger (*)(REALobject, PluginInteger)>("KeyCodesQRX", declaration)(keys.get(), value);
    }
    bool test(const char* declaration, PluginInteger value) {
        return classMethod<bool (*)(REALobject, PluginInteger)>("KeyCodesQRX", declaration)(keys.get(), value);
    }
    PluginInteger keyOf(PluginInteger character) { return call("AsciiToKeyCode(ascii as integer) as integer", character); }
    PluginInteger type(PluginInteger key) { return call("KeyCodeToAscii(keycode as integer) as integer", key); }
    PluginInteger typeAfter(PluginInteger key) {
        return call("KeyCodeToAsciiWithSecondKeyCode(keycode as integer) as integer", key);
    }
    void update() { classMethod<void (*)(REALobject)>("KeyCodesQRX", "Update")(keys.get()); }
    int lastError() { return host.property(keys.get(), "LastError").toInt(); }
    void make() { keys = host.newInstance("KeyCodesQRX"); }

    FakeKeyboard keyboard;
    ScopedBackend<KeyboardBackend> use{keyboard};
    ObjectRef keys;
};

}  // namespace

TEST_F(KeyCodes, CharactersToKeys) {
    make();
    EXPECT_EQ(lastError(), 0);
    EXPECT_EQ(host.property(keys.get(), "Name").toString(), "Test Layout");
    const struct {
        PluginInteger character;
        PluginInteger key;
    } cases[] = {
        {'a', 0}, {'A', 0}, {'x', 5}, {0xA5, 7}, {' ', 49}, {'z', -1},
        {256, 0}, {-1, 0}, {65536 + 'a', 0},  // only the low 16 bits count; above 255 gives 0
        {0x8E, 14},  // é, typed only with Option
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        EXPECT_EQ(keyOf(c.character), c.key);
    }
}

TEST_F(KeyCodes, KeysToCharactersWithDeadKeys) {
    make();
    const struct {
        const char* name;
        std::vector<std::pair<bool, PluginInteger>> keys;  // (after the previous key, key code)
        PluginInteger expected;
    } cases[] = {
        {"plain", {{false, 0}}, 'a'},
        {"shift", {{false, 0 | kShift}}, 'A'},
        {"MacRoman above 127", {{false, 7}}, -91},
        {"not in MacRoman", {{false, 7 | 0x0800}}, 0},
        {"a level the key lacks", {{false, 12 | kShift}}, 'q'},
        {"dead key alone", {{false, 9}}, 0},
        {"dead key and letter", {{false, 9}, {true, 14}}, static_cast<int8_t>(0x8E)},
        {"dead key, then the letter afresh", {{false, 9}, {false, 14}}, 'e'},
        {"dead key and space", {{false, 9}, {true, 49}}, static_cast<int8_t>(0xAB)},
        {"dead key and a letter it does not go with", {{false, 9}, {true, 12}}, 'q'},
        {"two dead keys", {{false, 9}, {true, 9}}, static_cast<int8_t>(0xAB)},
        {"after the composed character", {{false, 9}, {true, 14}, {true, 14}}, 'e'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginInteger result = 0;
        for (const auto& [after, key] : c.keys) result = after ? typeAfter(key) : type(key);
        EXPECT_EQ(result, c.expected);
    }
    type(9);
    EXPECT_NE(host.property(keys.get(), "State").toInt(), 0);  // the dead key waits
    type(0);
    EXPECT_EQ(host.property(keys.get(), "State").toInt(), 0);
}

TEST_F(KeyCodes, KeysHeldDown) {
    keyboard.down.set(0);
    make();
    EXPECT_TRUE(test("TestForKeyDown(keycode as integer) as boolean", 0));
    EXPECT_FALSE(test("TestForKeyDown(keycode as integer) as boolean", 1));
    EXPECT_TRUE(test("TestForAsciiKeyDown(ascii as integer) as boolean", 'a'));
    EXPECT_FALSE(test("TestForAsciiKeyDown(ascii as integer) as boolean", 'x'));
    const int reads = keyboard.keyMapReads;
    EXPECT_FALSE(test("TestForKeyDown(keycode as integer) as boolean", 128));
    EXPECT_FALSE(test("TestForAsciiKeyDown(ascii as integer) as boolean", 'z'));  // no key types it
    EXPECT_FALSE(test("TestForAsciiKeyDown(ascii as integer) as boolean", 256));
    EXPECT_EQ(keyboard.keyMapReads, reads);
}

TEST_F(KeyCodes, UpdateRebuildsOnlyForANewLayout) {
    make();
    host.setProperty(keys.get(), "LastError", 7);
    update();
    EXPECT_EQ(lastError(), 0);
    EXPECT_EQ(keyOf('x'), 5);

    keyboard.layout->keys[1][0] = {U'x'};
    keyboard.layout->name = "Other";
    EXPECT_EQ(keyOf('x'), 5);  // the table describes the layout of its last build
    update();
    EXPECT_EQ(keyOf('x'), 1);
    EXPECT_EQ(host.property(keys.get(), "Name").toString(), "Other");
}

TEST_F(KeyCodes, NoLayoutFailsEveryMemberUntilAnUpdateSucceeds) {
    const KeyboardLayout layout = *keyboard.layout;
    keyboard.layout.reset();
    keyboard.down.set(0);
    make();
    const auto expectFailure = [&] {
        EXPECT_EQ(lastError(), -192);
        EXPECT_EQ(keyOf('a'), -1);
        EXPECT_EQ(keyOf(300), 0);
        EXPECT_EQ(type(0), 0);
        EXPECT_FALSE(test("TestForKeyDown(keycode as integer) as boolean", 0));
        EXPECT_FALSE(test("TestForAsciiKeyDown(ascii as integer) as boolean", 'a'));
        EXPECT_TRUE(host.stringProperty(keys.get(), "Name").isNil());
    };
    expectFailure();
    update();
    expectFailure();

    keyboard.layout = layout;
    update();
    EXPECT_EQ(lastError(), 0);
    EXPECT_EQ(keyOf('a'), 0);
    EXPECT_TRUE(test("TestForKeyDown(keycode as integer) as boolean", 0));

    keyboard.layout.reset();
    update();  // a layout lost later fails as well
    expectFailure();
}

TEST_F(KeyCodes, XkbLayouts) {
    const ScopedEnvironment rules("XKB_DEFAULT_RULES", nullptr);
    const ScopedEnvironment model("XKB_DEFAULT_MODEL", nullptr);
    const ScopedEnvironment variant("XKB_DEFAULT_VARIANT", nullptr);
    const ScopedEnvironment options("XKB_DEFAULT_OPTIONS", nullptr);
    const struct {
        const char* layout;
        const char* name;
        std::vector<std::pair<PluginInteger, PluginInteger>> keysOf;  // (character, key code)
        std::vector<std::pair<PluginInteger, PluginInteger>> typed;  // (key code, character)
    } cases[] = {
        {"us", "English (US)",
         {{'a', 0}, {'A', 0}, {'s', 1}, {'z', 6}, {'1', 18}, {'!', 18}, {' ', 49}, {'\r', 36}, {'\t', 48}, {28, 123}},
         {{0, 'a'}, {0 | kShift, 'A'}, {18 | kShift, '!'}, {123, 28}, {126, 30}, {76, 3}, {122, 16}}},
        {"de", "German", {{'z', 16}, {'y', 6}, {'a', 0}}, {{16, 'z'}, {6, 'y'}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const ScopedEnvironment layout("XKB_DEFAULT_LAYOUT", c.layout);
        const std::unique_ptr<KeyboardBackend> xkb = makeXkbKeyboard(false);
        ScopedBackend<KeyboardBackend> useXkb(*xkb);
        make();
        ASSERT_EQ(lastError(), 0);
        EXPECT_EQ(host.property(keys.get(), "Name").toString(), c.name);
        for (const auto& [character, key] : c.keysOf) EXPECT_EQ(keyOf(character), key) << character;
        for (const auto& [key, character] : c.typed) EXPECT_EQ(type(key), character) << key;
        EXPECT_FALSE(test("TestForKeyDown(keycode as integer) as boolean", 0));  // no X server asked
    }

    // German: the key left of Backspace is a dead acute; with e it types é (MacRoman 0x8E).
    const ScopedEnvironment german("XKB_DEFAULT_LAYOUT", "de");
    const std::unique_ptr<KeyboardBackend> xkb = makeXkbKeyboard(false);
    ScopedBackend<KeyboardBackend> useXkb(*xkb);
    make();
    EXPECT_EQ(type(24), 0);
    EXPECT_EQ(typeAfter(14), static_cast<int8_t>(0x8E));
}

namespace {

// A connection of the test's own to the X server, which presses and lets go of keys through the
// server's test extension, as the user's keyboard does.
class TestKeyboard {
public:
    TestKeyboard() : connection(xcb_connect(nullptr, nullptr)) {}
    ~TestKeyboard() { xcb_disconnect(connection); }
    TestKeyboard(const TestKeyboard&) = delete;
    TestKeyboard& operator=(const TestKeyboard&) = delete;

    bool connected() const { return !xcb_connection_has_error(connection); }
    // Returns once the server has dealt with the press or release: it handles a connection's
    // requests in order and answers the one sent after it only then.
    bool press(xcb_keycode_t key) { return send(XCB_KEY_PRESS, key); }
    bool release(xcb_keycode_t key) { return send(XCB_KEY_RELEASE, key); }

private:
    bool send(uint8_t type, xcb_keycode_t key) {
        xcb_test_fake_input(connection, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        std::free(reply);
        return reply != nullptr;
    }

    xcb_connection_t* connection;
};

// The key in the place of A on a PC keyboard (evdev 30; X numbers keys from evdev's plus 8).
constexpr xcb_keycode_t kKeyInThePlaceOfA = 38;

}  // namespace

// Runs under an X server of its own (CTest runs it once more so); skipped without one.
TEST_F(KeyCodes, XServerKeyboard) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X server";
    // Connected first and for the whole test: an X server resets when its last client leaves, as
    // the keyboard code's own connections come and go, and refuses connections while it does.
    TestKeyboard keyboard;
    ASSERT_TRUE(keyboard.connected());
    const std::unique_ptr<KeyboardBackend> xkb = makeXkbKeyboard(true);
    ScopedBackend<KeyboardBackend> useXkb(*xkb);
    make();
    ASSERT_EQ(lastError(), 0);
    EXPECT_FALSE(host.property(keys.get(), "Name").toString().isEmpty());
    const PluginInteger key = keyOf('a');
    ASSERT_NE(key, -1);

    const auto keyDown = [&] { return test("TestForKeyDown(keycode as integer) as boolean", key); };
    EXPECT_FALSE(keyDown());
    ASSERT_TRUE(keyboard.press(kKeyInThePlaceOfA));
    EXPECT_TRUE(keyDown());
    EXPECT_TRUE(test("TestForAsciiKeyDown(ascii as integer) as boolean", 'a'));
    ASSERT_TRUE(keyboard.release(kKeyInThePlaceOfA));
    EXPECT_FALSE(keyDown());
}
