#pragma once

#include "model/undo/snapshot_writer.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// A disk that fills up half way through every snapshot file.
class CCuttingSnapshotWriter : public CSnapshotWriter {
 public:
  ~CCuttingSnapshotWriter() override { Stop(); }

 protected:
  bool AppendToFile(std::FILE* file, const std::vector<std::uint8_t>& bytes) override {
    CSnapshotWriter::AppendToFile(file, {bytes.begin(), bytes.begin() + bytes.size() / 2});
    return false;
  }
};
