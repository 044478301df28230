#pragma once

#include <thread>

// Fontconfig reads its configuration files and font caches the first time the program
// asks for a font, which the first window (the splash picture, the menu bar) must; that
// takes about as long as Qt's connection to the display, and depends on nothing of it,
// so it is done on a thread of its own while the application object is made. Qt's own
// start of fontconfig then finds it done.
class CFontConfigWarmUp {
 public:
  CFontConfigWarmUp();
  ~CFontConfigWarmUp();
  CFontConfigWarmUp(const CFontConfigWarmUp&) = delete;
  CFontConfigWarmUp& operator=(const CFontConfigWarmUp&) = delete;

  // Waits for fontconfig to be ready; to be called before the first font is asked for,
  // so that Qt does not read the same files a second time beside the thread.
  void Wait();

 private:
  std::thread m_thread;
};
