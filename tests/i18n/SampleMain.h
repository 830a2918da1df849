#pragma once
// The command line both review programs share: OUT_DIR [CODE...], every language when no code
// is named; the exit status says whether any picture showed a fault.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

inline int runSampleProgram(int argc, char** argv,
                            const std::function<int(const std::string& code, const std::string& outDir)>& render) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [CODE...]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> codes(argv + 2, argv + argc);
    if (codes.empty())
        codes = {"ar", "br", "de", "en", "es", "fr", "ja", "ko", "pl", "pt", "ru", "uk", "zh", "zh_TW"};
    int failures = 0;
    for (const std::string& code : codes)
        failures += render(code, argv[1]);
    return failures == 0 ? 0 : 1;
}
