#pragma once
// The process's memory, as a benchmark and the measured start report it: the resident size now,
// and the peak an operation adds over what was resident before it (the kernel's high-water mark is
// reset first).
//
//   plat::bench::PeakMemory peak;   // resets the mark
//   window.Search();
//   state.counters["MB"] = peak.addedMegabytes();
#include <cstdint>
#include <fstream>
#include <string>

namespace plat::bench {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when it cannot be read.
inline std::int64_t StatusBytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.compare(0, key.size(), key) == 0) return std::stoll(line.substr(key.size())) * 1024;
  return 0;
}

class PeakMemory {
 public:
  PeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";  // the high-water mark starts again from now
    before_ = StatusBytes("VmRSS");
  }
  // The peak resident size since construction, above the size resident then.
  double addedMegabytes() const { return double(StatusBytes("VmHWM") - before_) / (1024.0 * 1024.0); }

 private:
  std::int64_t before_ = 0;
};

}  // namespace plat::bench
