#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qm::test {

// Fills `home` with the project's generated desktop home (bench/desktop-home/generate.py, run with
// python3) at `scale` (0.01 gives about 8 MB in a few hundred entries), and `systemRoot` with the system
// root that installs its applications. One layout serves the benchmarks and the tests, so a layout that
// broke once is grown there and every test over the home meets it. Answers an empty text, or what went
// wrong (the generator's own words). `features` are the generator's options for what it leaves out by
// default ("--tracker-drop-in").
std::string generateDesktopHome(const std::filesystem::path& home, const std::filesystem::path& systemRoot,
                                double scale = 0.01, const std::vector<std::string>& features = {});

} // namespace qm::test
