#pragma once

#include <future>
#include <thread>

// Work of the start that Qt would otherwise do on the window thread the first time it is
// needed, done beside it on threads of their own; each depends on nothing the start does.
// - Fontconfig reads its configuration files and font caches the first time the program
//   asks for a font, which the first window (the splash picture, the menu bar) must; that
//   takes about as long as Qt's connection to the display, so it is done while the
//   application object is made.
// - Qt then lists every font fontconfig knows, once for the process, and opens every image
//   reader it has to tell the format of its own icons (the tool bars' and the document
//   windows' buttons); both are shared by every thread, so they are done once the
//   application object is made, while the start reads its folders and draws the splash.
class CStartWarmUp {
 public:
  // Starts fontconfig.
  CStartWarmUp();
  // Waits for everything started.
  ~CStartWarmUp();
  CStartWarmUp(const CStartWarmUp&) = delete;
  CStartWarmUp& operator=(const CStartWarmUp&) = delete;

  // Once the application object is made: Qt's list of fonts, then its image readers,
  // after fontconfig. Once only.
  void ContinueWithApplication();
  // Waits for fontconfig and Qt's list of fonts; to be called before the first font is
  // asked for, so that they are not read a second time beside the threads. Once
  // ContinueWithApplication has run, on any thread.
  void WaitForFonts();
  // Waits for everything started; to be called before the application object goes.
  void Finish();

 private:
  std::thread m_fontConfig;
  std::thread m_qtLists;
  std::shared_future<void> m_fontListReady;
};
