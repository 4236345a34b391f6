# Sources of the framework core that stand on their own (observer lists, random numbers and
# comparisons, game states, value animators, diagnostics); paths relative to foundation/core.
set(FOUNDATION_CORE_BASE_SOURCES
  observer_list.cpp
  rand.cpp
  matt.cpp
  game_state.cpp
  game_state_manager.cpp
  process_anim.cpp
  debug_only.cpp)
