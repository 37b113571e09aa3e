#pragma once
// A small window manager of the test's own, as a stand-in for a desktop's: on a connection of its own,
// in a thread of its own. It manages the windows that come on the screen (without frames) and moves
// the keyboard as a window manager does, each time dated by the server's clock as it last heard it
// (ICCCM 4.1.7), never CurrentTime (unless it acts as fluxbox, see AsFluxbox): to a window it maps,
// to the window under one that goes (its transient parent first) when the one going had it, to a
// window clicked (at the click's time) and to a window that a request to activate names. It never
// grabs the server. Held (see Late), it reads nothing, as a manager busy elsewhere: what is asked of
// it waits, and the server serves every other client meanwhile.
#include <memory>

class TestWindowManager {
public:
    // Returns once the manager has taken the screen, or found that another has (started false).
    TestWindowManager();
    // Gives the screen up, as a manager that quits does.
    ~TestWindowManager();
    TestWindowManager(const TestWindowManager&) = delete;
    TestWindowManager& operator=(const TestWindowManager&) = delete;
    bool started() const;

    // While one lives, the manager answers late, until the Late ends or goOn is called (from any
    // thread): it reads nothing, or, holding only its maps, it marks a window it takes on as held
    // (WM_STATE normal) at once and maps it only then, as fluxbox may when it is slow.
    enum class Holding { Everything, Maps };
    class Late {
    public:
        explicit Late(TestWindowManager& manager, Holding holding = Holding::Everything);
        ~Late();
        Late(const Late&) = delete;
        Late& operator=(const Late&) = delete;
        void goOn();

    private:
        TestWindowManager& manager;
        const Holding holding;
    };

    // While one lives, the manager acts as fluxbox does: it gives a window it maps the keyboard once
    // it hears the window is mapped, dated by the server's clock as the change reaches it (CurrentTime),
    // and moves the keyboard nowhere when a window goes.
    class AsFluxbox {
    public:
        explicit AsFluxbox(TestWindowManager& manager);
        ~AsFluxbox();
        AsFluxbox(const AsFluxbox&) = delete;
        AsFluxbox& operator=(const AsFluxbox&) = delete;

    private:
        TestWindowManager& manager;
    };

    // How many requests to map the window the manager has read.
    int mapRequests(unsigned window) const;

    // The manager the test process runs, when it runs one (YARROWEN_OWN_WINDOW_MANAGER set); nullptr
    // otherwise.
    static TestWindowManager* running();

private:
    struct State;
    std::unique_ptr<State> state;
    void hold(bool held);
    void holdMaps(bool held);
};
