// The terminal painter against a real terminfo entry: a frame holds only
// the cells that changed, in their colours, with the cursor placed.
#include <fcntl.h>
#include <unistd.h>

#include "../../../runtime/gt/terminal_paint.hpp"
#include "screen_fixture.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace {

using Paint = gttest::CaptureScreen;

TEST_F(Paint, FramesCarryOnlyTheChanges) {
  int fd = open("/dev/null", O_WRONLY);
  int err = 0;
  ASSERT_EQ(setupterm("xterm-256color", fd, &err), OK) << "no terminfo entry for xterm-256color";
  xrt::gt::TerminalPainter painter;
  painter.init(true);
  xrt::gt::Screen& s = xrt::gt::screen();
  s.putText(5, 5, "x", 0x1F);
  std::string first = painter.frame(s, 25, 80, 1);
  EXPECT_NE(first.find("\033[H\033[2J"), std::string::npos);  // cleared, then every cell
  EXPECT_GT(first.size(), 2000u);
  EXPECT_EQ(painter.frame(s, 25, 80, 1), "");  // nothing changed
  s.putText(10, 20, "\xC9\x01", 0x1F);  // W+/B, a box corner and a face
  s.row = 3;
  s.col = 4;
  std::string next = painter.frame(s, 25, 80, 1);
  EXPECT_NE(next.find("\033[11;21H"), std::string::npos) << next;
  EXPECT_NE(next.find("\033[97m\033[44m"), std::string::npos) << next;
  EXPECT_NE(next.find("\xE2\x95\x94\xE2\x98\xBA"), std::string::npos) << next;  // U+2554 U+263A
  EXPECT_NE(next.find("\033[4;5H"), std::string::npos) << next;
  EXPECT_LT(next.size(), 80u);
  // A cell written back as it was is not painted again.
  s.putText(10, 20, "\xC9", 0x1F);
  EXPECT_EQ(painter.frame(s, 25, 80, 1), "");
  // Without a cursor it is hidden.
  EXPECT_NE(painter.frame(s, 25, 80, 0).find("\033[?25l"), std::string::npos);
  del_curterm(cur_term);
  close(fd);
}

}  // namespace
