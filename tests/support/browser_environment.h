#pragma once

namespace test_support {

// Must run before QApplication: the program's own browser settings, plus
// offscreen platform, no GPU and no background network (the machine's network
// is closed). Chromium's sandbox goes off only as root, like in the program.
void prepare_browser_environment();

}  // namespace test_support
