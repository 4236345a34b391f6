#pragma once
// The level's three events, broadcast by GameManager. Each interface has the single operation Do.

namespace silkgrove {

// Play has begun (the player's first touch, or a tutorial that begins the level by itself).
class IOnGameBegin {
public:
    virtual ~IOnGameBegin() = default;
    virtual void Do() = 0;
};
// The level was won; nOldLevel: the number of the level that has just ended (the stored level
// number has already moved on to the next one).
class IOnGameWin {
public:
    virtual ~IOnGameWin() = default;
    virtual void Do(int nOldLevel) = 0;
};
// The level was lost; nOldLevel: the number of the level that has just ended (it stays stored).
class IOnGameLost {
public:
    virtual ~IOnGameLost() = default;
    virtual void Do(int nOldLevel) = 0;
};

}  // namespace silkgrove
