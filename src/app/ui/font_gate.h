#pragma once

#include <functional>

// Fontconfig is made ready on a thread of its own at start-up (shell/ui/font_config_warm_up.h);
// a font asked for before it is ready would make Qt read fontconfig's files a second time
// beside that thread. The start does what needs no font meanwhile, and passes the gate where
// it first draws text.

// What the gate waits for; replaces any gate not yet passed.
void SetFontGate(std::function<void()> wait);
// Waits for what SetFontGate was given, the first time only; nothing without a gate.
void PassFontGate();
