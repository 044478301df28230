/*
 * Turns a length into straight tokens: 20005 gives S9999S9999S0007, and exactly 9999 gives
 * S9999S0000.
 */
#include "model/run/path_tokens.h"

#include <cstdio>

std::string StraightTokens(long long length) {
  if (length < 0) length = 0;
  std::string tokens;
  for (; length >= 9999; length -= 9999) tokens += "S9999";
  char rest[8];
  std::snprintf(rest, sizeof rest, "S%04d", static_cast<int>(length));
  return tokens + rest;
}
