// Linked into every program of a build with the undefined behaviour sanitizer beside the
// address sanitizer. There the undefined behaviour runtime writes its reports to standard
// error only, whatever its log_path, so that a fault in a program a test starts would go
// unseen. This hook repeats each report, with its stack, through the common report path,
// which the log_path of the sanitizer options names.
#include <sanitizer/common_interface_defs.h>

#include <string>

extern "C" {

// The runtime's own look at the report it is writing.
void __ubsan_get_current_report_data(const char** kind, const char** message,
                                     const char** file, unsigned* line, unsigned* column,
                                     void** address);

void __ubsan_on_report() {
  const char* kind = "";
  const char* message = "";
  const char* file = "";
  unsigned line = 0;
  unsigned column = 0;
  void* address = nullptr;
  __ubsan_get_current_report_data(&kind, &message, &file, &line, &column, &address);
  const std::string summary = std::string("UndefinedBehaviorSanitizer: runtime error: ") + kind +
                              " " + file + ":" + std::to_string(line) + ":" +
                              std::to_string(column) + ": " + message;
  __sanitizer_report_error_summary(summary.c_str());
  __sanitizer_print_stack_trace();
}
}
