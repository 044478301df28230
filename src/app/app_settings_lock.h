#pragma once

#include <mutex>
#include <shared_mutex>

// The application's settings (CDorneApp::Settings), for a reading of them on a thread
// other than the window's: such a reading holds this lock shared for the whole of its
// work; whoever changes the settings holds it exclusive for the change (never across work
// that might wait for such a reading).
std::shared_mutex& AppSettingsMutex();
