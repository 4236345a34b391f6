// silkgrove: starts the game. For now the game is the built-in demo of the scene-state stack:
// headless, it runs its frames at a fixed 60 frames per second and prints what the states did.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/game/demo_scene.h"
#include "app/game/options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/core/rand.h"

int main(int argc, char** argv) {
    silkgrove::Options options;
    if (auto code = silkgrove::ParseOptions(argc, argv, options)) return *code;
    try {
        if (options.validateContent) {
            std::cerr << "silkgrove: --validate-content: there is no content to check in this build yet\n";
            return 0;
        }
        const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        if (!options.headless && !hasDisplay) options.headless = true;
        if (!options.headless) {
            sg::Log::Info("no renderer in this build yet: running headless");
            options.headless = true;
        }
        if (options.seed) {
            sg::Random::InitState(*options.seed);
            Foundation::Rand::Seed(*options.seed);
        }
        const int frames = options.frames > 0 ? options.frames : 600;

        sg::Engine engine;
        engine.CreateScene("Demo", 0);
        silkgrove::BuildDemoScene(engine);
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
        std::cout << "silkgrove: ran " << frames << " frames (" << engine.time().time << " s of game time)\n"
                  << silkgrove::DemoReport(engine);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "silkgrove: " << e.what() << "\n";
        return 1;
    }
}
