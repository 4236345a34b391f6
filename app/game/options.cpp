#include "app/game/options.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace silkgrove {

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{
        "silkgrove - a spider, a tree and its flies.\n"
        "With no display (or --headless) the game runs without a window."};
    app.add_flag("--headless", o.headless, "run without a window");
    app.add_flag("--autoplay", o.autoplay, "let the built-in player play through the input layer");
    app.add_option("--level", o.level, "start at this level (1 and up)")->check(CLI::Range(1, 100000));
    app.add_option("--data-dir", o.dataDir, "folder of the save file and preferences");
    app.add_option("--seed", o.seed, "seed of every random generator, for a repeatable run");
    app.add_option("--frames", o.frames, "number of frames to run (headless default: 600)")
        ->check(CLI::Range(0, 100000000));
    app.add_option("--record", o.recordFile, "write the run's pointer input to FILE");
    auto* replay = app.add_option("--replay", o.replayFile, "play the pointer input back from FILE")
                       ->check(CLI::ExistingFile);
    app.add_option("--screenshots", o.screenshotsDir, "write screenshots into DIR");
    auto* validate = app.add_flag("--validate-content", o.validateContent,
                                  "check every file under content/ (or DIR), one line per problem");
    app.add_option("content_dir", o.contentDir, "content folder for --validate-content")->needs(validate);
    app.get_option("--record")->excludes(replay);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "silkgrove: " << e.what() << "\n"
                  << "Run with --help for the list of options.\n";
        return e.get_exit_code() ? e.get_exit_code() : 2;
    }
    return std::nullopt;
}

}  // namespace silkgrove
