#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class MLayout;

// The level designer's tool: check, build, deal, play, preview and measure layouts. Results go
// to the output stream, problems to the error stream; run() returns the exit status.
class LevelTool {
public:
    LevelTool(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // args without the program name, e.g. {"check", "level_0_0.umm"}.
    int run(const std::vector<std::string>& args);

private:
    struct Options {
        std::vector<std::string> files;
        std::map<std::string, std::string> values;
    };

    bool parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& known, Options& options);
    bool readLayout(const std::string& path, MLayout& layout);
    bool numberOption(const Options& options, const std::string& name, long long fallback, long long low,
                      long long high, long long& value);
    // The file, --seed (default: the clock) and --count of deal, play and stats; 0 or an exit status.
    int seriesOptions(const Options& options, long long defaultCount, long long& seed, long long& count,
                      MLayout& layout);
    int usage();
    int check(const Options& options);
    int deal(const Options& options);
    int build(const Options& options);
    int stats(const Options& options);
    int preview(const Options& options);
    int play(const Options& options);
    int importLayouts(const Options& options);
    void reportGood(const std::string& path, const MLayout& layout);
    bool writeLayout(const std::string& path, const MLayout& layout);

    std::ostream& out_;
    std::ostream& err_;
};
