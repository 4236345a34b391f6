/*
 * Turns the command line into an Options struct with CLI11. Each option is tied to a field and,
 * where needed, to a check and to the options it excludes or needs; nothing is read until the
 * single parse call near the end, so an option that is not given leaves its field's default alone.
 * The checks follow CLI11's convention: an empty text accepts the value, any other text is the
 * error message. ParseOptions then gives an exit code to end with, or nothing to go on.
 */
#include "app/game/options.h"

#include "app/game/window_screen.h"
#include "game/autoplay/skill.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace silkgrove {
namespace {

std::string NotEmpty(const std::string& text) {
    // Checks run only on options that are given, so this refuses an explicit "" while leaving the
    // option out stays allowed.
    return text.empty() ? "must not be empty" : std::string();
}

// Digits only, within 64 bits unsigned; std::nullopt otherwise.
std::optional<std::uint64_t> ParseSeedValue(const std::string& text) {
    // The largest 64-bit value has 20 digits, so a longer text is refused unread, even if it is
    // only padded with zeros.
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, because unsigned arithmetic would wrap silently. With v at
        // 1844674407370955161, a last digit of 5 still fits, while for 6 the limit drops to
        // 1844674407370955160 and the text is refused.
        if (v > (UINT64_MAX - digit) / 10) return std::nullopt;
        v = v * 10 + digit;
    }
    return v;
}

std::string SeedText(const std::string& text) {
    return ParseSeedValue(text) ? std::string() : "must be a whole number from 0 to 18446744073709551615";
}

std::uint64_t ParseSeed(const std::string& text) {
    // Reads the optional without testing it: CLI11 runs the SeedText check first, so only text
    // that parses gets here. Dropping that check would break this.
    return *ParseSeedValue(text);
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{
        "silkgrove - a spider, a tree and its flies.\n"
        "With no display (or --headless) the game runs without a window."};
    app.add_flag("--headless", o.headless, "run without a window");
    app.add_flag("--autoplay", o.autoplay, "let the built-in player play through the input layer");
    // Kept in a variable so that --scene, added next, can exclude it: a run starts either at a
    // level or in a showcase.
    auto* level =
        app.add_option("--level", o.level, "start at this level (1 and up)")->check(CLI::Range(1, 100000));
    app.add_option("--scene", o.scene, "play the showcase content/showcases/NAME.json instead of the build")
        ->type_name("NAME")
        ->excludes(level);
    app.add_option("--data-dir", o.dataDir, "folder of the save file and preferences")
        ->check(NotEmpty, "not empty");
    app.add_option_function<std::string>(
           "--seed", [&o](const std::string& text) { o.seed = ParseSeed(text); },
           "seed of every random generator, for a repeatable run (0 to 18446744073709551615)")
        ->check(SeedText, "a whole number from 0 to 18446744073709551615");
    app.add_option("--frames", o.frames, "number of frames to run (headless default: 600)")
        ->check(CLI::Range(0, 100000000));
    app.add_option("--levels", o.levels,
                   "with --autoplay: stop once this many levels are won (a lost level is played again)")
        ->check(CLI::Range(0, 100000));
    app.add_option("--skill", o.skill,
                   "with --autoplay: how well it plays, perfect (default), good or casual")
        ->type_name("perfect|good|casual")
        ->check([](const std::string& t) {
            // Asks Skill itself, so the accepted names are the ones it knows; the message and the
            // type name repeat them and must be kept in step.
            return Skill::Named(t) ? std::string() : "must be perfect, good or casual, not \"" + t + "\"";
        });
    app.add_option("--record", o.recordFile, "write the run's pointer input to FILE");
    // The file is checked when it is read: a folder, a pipe or a device is refused by name.
    auto* replay = app.add_option("--replay", o.replayFile, "play the pointer input back from FILE");
    app.add_option("--screenshots", o.screenshotsDir, "write screenshots into DIR");
    app.add_option("--every", o.every, "seconds of game time between two --screenshots frames (default 1)")
        ->check(
            [](const std::string& t) {
                // A range check alone lets "nan" through: it is neither below nor above a bound.
                char* end = nullptr;
                // strtod stops at the first character it cannot use, so end must have reached the
                // closing zero: "1.5s" is refused, and so is "inf", by the isfinite test.
                const double v = std::strtod(t.c_str(), &end);
                return !t.empty() && end && *end == 0 && std::isfinite(v) && v >= 0.001 && v <= 100000
                           ? std::string()
                           : "must be a number from 0.001 to 100000";
            },
            "from 0.001 to 100000");
    app.add_option("--size", o.size, "window size in pixels, WxH (default 720x1280)")
        ->check([](const std::string& t) {
            int w = 0, h = 0;
            // w and h are thrown away here; the option keeps its text.
            return ParseSize(t, w, h) ? std::string() : "must be WIDTHxHEIGHT, e.g. 720x1280";
        });
    app.add_flag("--mute", o.mute,
                 "no sound this run (M or the HUD's button toggles mute, kept between runs)");
    app.add_option("--audio-out", o.audioOut, "write the run's sound mix to FILE.wav instead of playing it")
        ->check(NotEmpty, "not empty");
    app.add_flag("--report-frame-times", o.reportFrameTimes, "print the frame times at the end");
    app.add_flag("--timings", o.timings,
                 "print the time since launch at each step of the start and at each scene's first frame");
    auto* validate = app.add_flag("--validate-content", o.validateContent,
                                  "check every file under content/ (or DIR), one line per problem");
    // A positional argument: without --validate-content a stray word is an error instead of being
    // silently ignored.
    app.add_option("content_dir", o.contentDir, "content folder for --validate-content")->needs(validate);
    app.add_option(
        "--write-schema", o.writeSchema,
        "write the JSON Schema of scene, template and project files to FILE (content/schema.json)")
        ->check(NotEmpty, "not empty");
    // Declared last because the --replay option does not exist yet when --record is added. A run
    // either records or replays.
    app.get_option("--record")->excludes(replay);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it has to be caught first, or asking for help
        // would be reported as a usage error. exit() prints the help and returns its code.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "silkgrove: " << e.what() << "\n"
                  << "Run with --help for the list of options.\n";
        return 2;  // a usage error, whatever the parser calls it
    }
    return std::nullopt;
}

}  // namespace silkgrove
