/*
 * Works out a UI element's rectangle from its parent's and turns anchored positions into
 * localPosition and back. No rectangle is cached: rect() climbs through the rect transform parents
 * on each call. The anchor, pivot and size setters run through ChangeRect, which holds the
 * anchored position and hands the old and new rectangle to the children, and ParentRectChanged
 * carries the change further down.
 */
#include "engine/ui/rect_transform.h"

namespace sg {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return Rect{};
}

// The pivot is the origin of the result. With a parent 200 wide, anchors 0.25 to 0.75, size -20
// and pivot 0.5, the width is 200 * 0.5 - 20 = 80 and x is -40.
Rect RectTransform::RectIn(const Rect& parentRect) const {
    const float w = parentRect.width * (maxAnchor.x - minAnchor.x) + size.x;
    const float h = parentRect.height * (maxAnchor.y - minAnchor.y) + size.y;
    return Rect{-pivotPoint.x * w, -pivotPoint.y * h, w, h};
}

Rect RectTransform::rect() const {
    return RectIn(ParentRect());
}

Vector2 RectTransform::AnchorReference(const Rect& p) const {
    // With stretched anchors the reference point depends on the pivot: for anchors 0 to 1 and
    // pivot 0.25 it lies a quarter of the way across the parent.
    const Vector2 a = Lerp2(minAnchor, maxAnchor, pivotPoint);
    return {p.x + p.width * a.x, p.y + p.height * a.y};
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 lp = localPosition();
    return Vector2(lp.x, lp.y) - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    const Vector2 ref = AnchorReference(ParentRect());
    const Vector3 lp = localPosition();
    SetLocalPosition(Vector3(ref.x + p.x, ref.y + p.y, lp.z));
}

// The parent already has its new rectangle here, so the old one must be passed in;
// anchoredPosition() would measure against the new one.
void RectTransform::ParentRectChanged(const Rect& oldParent, const Rect& newParent) {
    const Rect oldRect = RectIn(oldParent);
    const Vector2 kept = Vector2(localPosition().x, localPosition().y) - AnchorReference(oldParent);
    const Vector2 ref = AnchorReference(newParent);
    SetLocalPosition(Vector3(ref.x + kept.x, ref.y + kept.y, localPosition().z));
    const Rect newRect = RectIn(newParent);
    // Only the descent stops here; this element has already been moved. The corner counts as well
    // as the size, since a pivot change shifts it alone.
    if (oldRect.x == newRect.x && oldRect.y == newRect.y && oldRect.width == newRect.width &&
        oldRect.height == newRect.height)
        return;
    for (Transform* child : Children())
        if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->ParentRectChanged(oldRect, newRect);
}

template <class F>
void RectTransform::ChangeRect(F&& change) {
    const Rect parentRect = ParentRect();
    const Rect oldRect = RectIn(parentRect);
    // The element itself keeps its anchored position too.
    const Vector2 kept = anchoredPosition();
    change();
    SetAnchoredPosition(kept);
    const Rect newRect = RectIn(parentRect);
    for (Transform* child : Children())
        if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->ParentRectChanged(oldRect, newRect);
}

void RectTransform::SetAnchorMin(Vector2 a) {
    ChangeRect([&] { minAnchor = a; });
}
void RectTransform::SetAnchorMax(Vector2 a) {
    ChangeRect([&] { maxAnchor = a; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    ChangeRect([&] {
        minAnchor = min;
        maxAnchor = max;
    });
}
void RectTransform::SetPivot(Vector2 p) {
    ChangeRect([&] { pivotPoint = p; });
}
void RectTransform::SetSizeDelta(Vector2 s) {
    ChangeRect([&] { size = s; });
}

void RectTransform::SetSize(Vector2 s) {
    const Rect p = ParentRect();
    // RectIn solved for the size: to be 150 wide in a parent 200 wide with anchors 0 to 1,
    // sizeDelta.x becomes -50.
    SetSizeDelta({s.x - p.width * (maxAnchor.x - minAnchor.x), s.y - p.height * (maxAnchor.y - minAnchor.y)});
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    const Rect r = rect();
    corners[0] = {r.x, r.y, 0};
    corners[1] = {r.x, r.y + r.height, 0};
    corners[2] = {r.x + r.width, r.y + r.height, 0};
    corners[3] = {r.x + r.width, r.y, 0};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4 m = localToWorldMatrix();
    for (auto& c : corners) c = m.MultiplyPoint3x4(c);
}

void RectTransform::Fields(FieldVisitor& v) {
    Transform::Fields(v);
    // Through the setters, so that children keep their places whatever order values arrive in.
    Vector2 a = minAnchor, b = maxAnchor, p = pivotPoint, s = size;
    v.Field("anchorMin", a);
    v.Field("anchorMax", b);
    v.Field("pivot", p);
    v.Field("sizeDelta", s);
    if (a != minAnchor || b != maxAnchor) SetAnchors(a, b);
    if (p != pivotPoint) SetPivot(p);
    if (s != size) SetSizeDelta(s);
    // Comes last because the setter derives localPosition from the anchors and pivot applied
    // above. An unchanged value skips it, so a visitor that only reads moves nothing.
    Vector2 ap = anchoredPosition();
    v.Field("anchoredPosition", ap);
    if (ap != anchoredPosition()) SetAnchoredPosition(ap);
}

}  // namespace sg
