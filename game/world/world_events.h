#pragma once
// The level world's events: a fly stuck in webs (FlyingObjectManager) and a tree part grown
// (TreeManager). Each interface has the single operation Do.

namespace silkgrove {

class FlyingObject;
class TreePart;

// A flying fly halted in `webs` webs (1 or more); told once per halt.
class IOnFlyStuck {
public:
    virtual ~IOnFlyStuck() = default;
    virtual void Do(FlyingObject& fly, int webs) = 0;
};
// `part` has grown; `grown` of the tree's `total` parts have grown now (the last one when they
// are equal, just before the level is won).
class IOnPartGrown {
public:
    virtual ~IOnPartGrown() = default;
    virtual void Do(TreePart& part, int grown, int total) = 0;
};

}  // namespace silkgrove
