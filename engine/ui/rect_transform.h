#pragma once
// The transform of a UI element: a rectangle placed relative to its parent's rectangle. The
// anchors (fractions of the parent's rectangle, min and max corner) give the reference area; the
// pivot (a fraction of the element's own rectangle) is the point that the anchored position
// places, relative to the anchor point; sizeDelta is the size beyond the anchors' span (with
// equal anchors, the size itself). Units are canvas units (the parent's local units).
//
// localPosition stays the stored value (as for every transform); the anchored position is read
// from it. When an element's rectangle changes, its children keep their anchored positions.
// A parent that is not a rect transform counts as a zero-size rectangle at its origin.
#include "engine/core/transform.h"

namespace sg {

class RectTransform : public Transform {
public:
    static constexpr std::string_view kTypeName = "RectTransform";
    Vector2 anchorMin() const { return minAnchor; }
    Vector2 anchorMax() const { return maxAnchor; }
    Vector2 pivot() const { return pivotPoint; }
    Vector2 sizeDelta() const { return size; }
    void SetAnchorMin(Vector2 a);
    void SetAnchorMax(Vector2 a);
    // Sets both anchors to `a`.
    void SetAnchors(Vector2 a) { SetAnchors(a, a); }
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 p);
    void SetSizeDelta(Vector2 s);

    // Canvas units from the anchor point to the pivot.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);

    // The rectangle in local space: its lower-left corner relative to the pivot, and its size.
    Rect rect() const;
    // Sets the size along both axes through sizeDelta, whatever the anchors span.
    void SetSize(Vector2 s);
    // Lower-left, upper-left, upper-right, lower-right corners in world space.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    void GetLocalCorners(Vector3 (&corners)[4]) const;

    void Fields(FieldVisitor& v) override;

private:
    // The parent's rectangle in its local space (zero size at the origin without a rect parent).
    Rect ParentRect() const;
    Rect RectIn(const Rect& parent) const;
    Vector2 AnchorReference(const Rect& parent) const;
    // Runs `change`, then moves the children so that they keep their anchored positions.
    template <class F>
    void ChangeRect(F&& change);
    void ParentRectChanged(const Rect& oldParent, const Rect& newParent);

    Vector2 minAnchor{0.5f, 0.5f};
    Vector2 maxAnchor{0.5f, 0.5f};
    Vector2 pivotPoint{0.5f, 0.5f};
    Vector2 size{100, 100};
};

}  // namespace sg
