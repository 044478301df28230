#pragma once

#include <functional>

// Fontconfig and Qt's list of fonts are made ready beside the window thread at start-up
// (shell/ui/start_warm_up.h); a font asked for before they are ready would make Qt read
// fontconfig's files or list the fonts a second time beside that thread. The start does
// what needs no font meanwhile, and passes the gate where it first draws text.

// What the gate waits for; replaces any gate not yet passed.
void SetFontGate(std::function<void()> wait);
// Waits for what SetFontGate was given, the first time only; nothing without a gate.
void PassFontGate();
// What the gate not yet passed waits for (empty without one), for a thread that draws text
// before the window thread passes the gate: the wait given to SetFontGate may be waited
// for on any thread.
std::function<void()> FontGateWait();
