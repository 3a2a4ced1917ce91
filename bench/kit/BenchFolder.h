#pragma once

#include <string>
#include <vector>

namespace bench {

// A benchmark's own data folder on the generated content: a fresh temporary folder as the writable
// path with its settings store, the content's pictures and sounds as resources, the clock fixed at
// 2016-09-06 12:00:00 in Japan's time zone, seeded draws, a silent log, the game's tables, the named
// master files imported and the named atlases loaded. The folder (ending with '/'), or "" after a
// line on standard error when the content is missing.
std::string prepareFolder(const std::string& prefix, const std::vector<std::string>& masterFiles,
                          const std::vector<std::string>& atlases, unsigned seed);

// CPU time of this process so far, in seconds.
double cpuSeconds();

}  // namespace bench
