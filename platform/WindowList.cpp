#include "platform/WindowList.h"

int WindowCount() { return static_cast<int>(WindowList::get().order.size()); }

Window* windowAt(int index) {
    const auto& order = WindowList::get().order;
    if (index < 0 || index >= static_cast<int>(order.size())) return nullptr;
    return order[static_cast<size_t>(index)];
}

Window* frontWindow() { return windowAt(0); }

Window* dialogOwner() {
    Window* front = frontWindow();
    // A window that waits for the application to start may never open (a start that ends early).
    if (!front || !front->Visible() || !front->isOpened()) return nullptr;
    front->placeForShowing();
    return front;
}

std::vector<QPointer<Window>> windowSnapshot() {
    const auto& order = WindowList::get().order;
    return std::vector<QPointer<Window>>(order.begin(), order.end());
}

void openWaitingWindows() { WindowList::get().openWaiting(); }

ShowsTogether::ShowsTogether() { ++WindowList::get().openDepth; }

ShowsTogether::~ShowsTogether() {
    WindowList& list = WindowList::get();
    if (--list.openDepth == 0) list.flushShows();
}

void closeAllWindows() { WindowList::get().closeAll(); }

void noteUserInput() { WindowList::get().expectedActive = nullptr; }
