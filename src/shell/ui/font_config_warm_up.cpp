#include "shell/ui/font_config_warm_up.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

CFontConfigWarmUp::CFontConfigWarmUp() {
  try {
    m_thread = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // Without a thread Qt starts fontconfig itself, as it always could.
  }
}

CFontConfigWarmUp::~CFontConfigWarmUp() { Wait(); }

void CFontConfigWarmUp::Wait() {
  if (m_thread.joinable()) m_thread.join();
}
