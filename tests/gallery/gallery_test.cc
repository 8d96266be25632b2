#include "gallery.h"

#include <gtest/gtest.h>

#include "platform/terminal/virtual_terminal.h"

namespace qb::gallery {
namespace {

TEST(GalleryTest, ShowsEveryControl) {
  term::VirtualTerminal terminal;
  forms::Application app(terminal);
  Gallery gallery(app);
  gallery.form().Show();
  app.DoEvents();
  std::printf("%s\n", terminal.Dump().c_str());
}

}  // namespace
}  // namespace qb::gallery
