// The keyboard: the type-ahead buffer that KEYBOARD fills and the drivers'
// input flows through, INKEY() with its event mask and wait, and the mouse
// state the events carry.
#include <chrono>
#include <deque>

#include "xrt/gt.hpp"
#include "xrt/settings.hpp"

namespace xrt::gt {
namespace {

struct Keyboard {
  std::deque<InputEvent> buffer;  // at most SET TYPEAHEAD events
  int lastKey = 0;
  bool ended = false;  // the driver reported the end of its input
};

Keyboard& keyboard() {
  static Keyboard k;
  return k;
}

size_t capacity() {
  int n = settings().typeAhead;
  return n < 1 ? 1 : static_cast<size_t>(n);
}

// Follows the mouse through its events.
void noteMouse(const InputEvent& e) {
  if (e.key < keys::K_MOUSEMOVE || e.key > 1016) return;
  Mouse& m = mouse();
  if (e.mouseRow >= 0) m.row = e.mouseRow;
  if (e.mouseCol >= 0) m.col = e.mouseCol;
  switch (e.key) {
    case keys::K_LBUTTONDOWN: case keys::K_LDBLCLK: m.left = true; break;
    case keys::K_LBUTTONUP: m.left = false; break;
    case keys::K_RBUTTONDOWN: case keys::K_RDBLCLK: m.right = true; break;
    case keys::K_RBUTTONUP: m.right = false; break;
    case keys::K_MBUTTONDOWN: case keys::K_MDBLCLK: m.middle = true; break;
    case keys::K_MBUTTONUP: m.middle = false; break;
    default: break;
  }
}

// Moves the events the driver already has into the buffer.
void pump() {
  Keyboard& k = keyboard();
  console::Driver& d = *screen().driver;
  InputEvent e;
  while (k.buffer.size() < capacity() && d.poll(0, e) == console::Driver::Input::Event) {
    noteMouse(e);
    k.buffer.push_back(e);
  }
}

// The first buffered event the mask allows; the others before it go.
int takeAllowed(int mask) {
  Keyboard& k = keyboard();
  while (!k.buffer.empty()) {
    int key = k.buffer.front().key;
    k.buffer.pop_front();
    if (eventMaskOf(key) & mask) return key;
  }
  return 0;
}

int returned(int key) {
  if (key != 0) keyboard().lastKey = key;
  return key;
}

}  // namespace

int eventMaskOf(int key) {
  using namespace keys;
  switch (key) {
    case K_MOUSEMOVE: case 1011: case 1012: case 1013: case 1016: return INKEY_MOVE;
    case K_LBUTTONDOWN: case K_LDBLCLK: return INKEY_LDOWN;
    case K_LBUTTONUP: return INKEY_LUP;
    case K_RBUTTONDOWN: case K_RDBLCLK: return INKEY_RDOWN;
    case K_RBUTTONUP: return INKEY_RUP;
    case K_MBUTTONDOWN: case K_MBUTTONUP: case K_MDBLCLK: return INKEY_MMIDDLE;
    case K_MWFORWARD: case K_MWBACKWARD: return INKEY_MWHEEL;
    default: return INKEY_KEYBOARD;
  }
}

int inkey(double seconds, int mask) {
  Screen& s = screen();
  if (mask & ~keys::INKEY_KEYBOARD) s.driver->startMouse();  // mouse events wanted
  if (s.dispCount == 0) s.show();
  pump();
  if (int key = takeAllowed(mask)) return returned(key);
  if (seconds < 0) return 0;
  using Clock = std::chrono::steady_clock;
  const bool forever = seconds == 0;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(forever ? 0.0 : seconds > 1e7 ? 1e7 : seconds));
  InputEvent e;
  for (;;) {
    int waitMs = -1;
    if (!forever) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return 0;
      waitMs = static_cast<int>(left);
    }
    switch (s.driver->poll(waitMs, e)) {
      case console::Driver::Input::Event:
        noteMouse(e);
        if (eventMaskOf(e.key) & mask) return returned(e.key);
        break;
      case console::Driver::Input::Ended: keyboard().ended = true; return 0;
      case console::Driver::Input::None: break;
    }
  }
}

int nextKey(int mask) {
  pump();
  for (const InputEvent& e : keyboard().buffer)
    if (eventMaskOf(e.key) & mask) return e.key;
  return 0;
}

int lastKey() { return keyboard().lastKey; }
bool inputEnded() { return keyboard().ended && keyboard().buffer.empty(); }
void setLastKey(int key) { keyboard().lastKey = key; }

void putKey(int key) {
  Keyboard& k = keyboard();
  if (key != 0 && k.buffer.size() < capacity()) k.buffer.push_back(InputEvent{key});
}

void clearKeys() {
  pump();  // what was typed ahead goes too
  keyboard().buffer.clear();
}

Mouse& mouse() {
  static Mouse m;
  return m;
}

bool mousePresent() { return screen().driver->startMouse(); }
int mouseButtons() { return mousePresent() ? 3 : 0; }

}  // namespace xrt::gt
