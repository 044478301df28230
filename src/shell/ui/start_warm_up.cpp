#include "shell/ui/start_warm_up.h"

#include <fontconfig/fontconfig.h>

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>

#include <system_error>
#include <utility>

namespace {

// Telling the format of a picture without its name opens every image reader Qt has, as
// the icon of a file does; the readers stay open for the process.
void OpenImageReaders() {
  QBuffer picture;
  picture.open(QIODevice::ReadWrite);
  QImage(1, 1, QImage::Format_ARGB32).save(&picture, "PNG");
  picture.seek(0);
  QImageReader(&picture).format();
}

}  // namespace

CStartWarmUp::CStartWarmUp() {
  try {
    m_fontConfig = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // Without a thread Qt starts fontconfig itself, as it always could.
  }
}

CStartWarmUp::~CStartWarmUp() { Finish(); }

void CStartWarmUp::ContinueWithApplication() {
  if (m_qtLists.joinable()) return;
  std::promise<void> fontList;
  std::shared_future<void> ready = fontList.get_future().share();
  try {
    m_qtLists = std::thread([this, fontList = std::move(fontList)]() mutable {
      // The fontconfig thread is joined here only: the window thread waits on this one.
      if (m_fontConfig.joinable()) m_fontConfig.join();
      QFontDatabase::families();
      fontList.set_value();
      OpenImageReaders();
    });
  } catch (const std::system_error&) {
    // Qt lists the fonts and opens the readers itself, as it always could.
    if (m_fontConfig.joinable()) m_fontConfig.join();
    return;
  }
  m_fontListReady = std::move(ready);
}

void CStartWarmUp::WaitForFonts() {
  if (m_fontListReady.valid()) {
    const std::shared_future<void> ready = m_fontListReady;  // a copy for each thread
    ready.wait();
  } else if (m_fontConfig.joinable()) {
    m_fontConfig.join();  // before ContinueWithApplication: the window thread's only
  }
}

void CStartWarmUp::Finish() {
  if (m_qtLists.joinable()) m_qtLists.join();
  if (m_fontConfig.joinable()) m_fontConfig.join();
}
