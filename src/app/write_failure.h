#pragma once

#include <string>

// Why a file could not be written, as the user reads it: the reason the system gave
// (its error number) in the interface's language, one sentence without the file's name,
// for messages that name the file themselves.
std::string WriteFailureCause(int systemError);
