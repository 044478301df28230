#include "app/ui/font_gate.h"

#include <utility>

namespace {

// Set and passed on the window thread only.
std::function<void()>& Gate() {
  static std::function<void()> gate;
  return gate;
}

}  // namespace

void SetFontGate(std::function<void()> wait) { Gate() = std::move(wait); }

void PassFontGate() {
  if (!Gate()) return;
  const std::function<void()> wait = std::exchange(Gate(), nullptr);
  wait();
}

std::function<void()> FontGateWait() { return Gate(); }
