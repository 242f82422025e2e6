#pragma once

namespace test_support {

// Must run before QApplication: offscreen platform, no GPU, no background
// network (the machine's network is closed), and Chromium's sandbox off only
// when the tests run as root, where Chromium refuses to start with it.
void prepare_browser_environment();

}  // namespace test_support
