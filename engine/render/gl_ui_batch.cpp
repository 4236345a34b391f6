/*
 * Turns UI canvases into one list of coloured, textured triangles and draws it in few calls.
 * BeginUi empties the vertex and batch lists, the collecting methods walk the transforms and
 * append through PushVertex, and FlushUi uploads and draws the result, so they must run in that
 * order. The place in the list is the painting order: what is collected later covers what came
 * before. The depth given to CollectCanvas is handed down unchanged to the vertices below it.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/gl_renderer_parts.h"
#include "engine/render/sprite_sheet.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/text.h"

namespace sg {

// FlushUi leaves both lists filled, so without this the vertices of the last flush would be drawn
// again.
void GlRenderer::BeginUi() {
    uiVertices.clear();
    uiBatches.clear();
}

void GlRenderer::CollectCanvas(Canvas& canvas, float depth) {
    // CollectTree tests activeSelf from the canvas down, so an inactive object above the canvas
    // has to be caught here.
    if (!canvas.gameObject()->activeInHierarchy()) return;
    CollectTree(*canvas.transform(), depth);
}

// Appends an object's own graphics before those of its children, so a child is painted over its
// parent. An inactive object ends the walk for its whole subtree; a disabled component is skipped
// by itself and the children are still visited.
void GlRenderer::CollectTree(Transform& t, float depth) {
    GameObject* go = t.gameObject();
    if (!go->activeSelf()) return;
    for (const auto& c : go->Components()) {
        if (!c->enabled()) continue;
        if (auto* text = dynamic_cast<Text*>(c.get()))
            CollectText(*text, depth);
        else if (auto* image = dynamic_cast<Image*>(c.get()))
            CollectImage(*image, depth);
    }
    for (Transform* child : t.Children()) CollectTree(*child, depth);
}

// Remembers the answer per graphic together with the name asked for, so a graphic whose sprite
// name changes is looked up again. A failed search is remembered too: the warning is not repeated
// at each collection, and the caller gets null.
const Sprite* GlRenderer::SpriteOf(const Graphic* g, const std::string& name) {
    auto it = spriteCache.find(g);
    if (it != spriteCache.end() && it->second.name == name) return it->second.sprite;
    const Sprite* s = spriteLibrary->Find(name);
    if (!s)
        Log::Warning("GlRenderer: no sprite \"" + name +
                     "\" under content/sprites; a plain rectangle stands in");
    if (it == spriteCache.end()) Grew();
    spriteCache[g] = SpriteCache{name, s};
    return s;
}

namespace {
// A button's look on its target graphic: darker while pressed, faded while it cannot be clicked.
Color ButtonTint(const Graphic& g, Color c) {
    const Button* b = g.gameObject()->GetComponent<Button>();
    if (!b) b = g.gameObject()->GetComponentInParent<Button>();
    if (!b || !b->enabled()) return c;
    const Graphic* target = b->targetGraphic.get();
    // With a target set, the tint goes to that graphic alone; without one, to graphics on the
    // button's own object. A label on a child object thus keeps its colour unless it is the
    // target.
    if (target ? target != &g : b->gameObject() != g.gameObject()) return c;
    // Tested before the pressed state, so this look wins when both apply: white at alpha 1 becomes
    // 0.78 grey at alpha 0.5.
    if (!b->IsInteractable()) return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.5f};
    if (b->isPressed()) return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    return c;
}
}  // namespace

// Kind 0 is a sprite, 1 a glyph, 2 a plain colour that needs no texture and fits into the current
// batch whatever that has bound. The vertices of a triangle must share texture and kind, or a
// batch could end in the middle of it.
void GlRenderer::PushVertex(Vector3 p, float u, float v, Color c, int texture, float kind) {
    // Batches break only where a new texture is needed on a unit already taken.
    const unsigned sprite = kind < 0.5f ? unsigned(texture) : 0;
    const unsigned font = kind > 0.5f && kind < 1.5f ? unsigned(texture) : 0;
    // A batch holds one sprite texture and one font; an empty slot is filled by the first that
    // comes. Sprite texture 5, font 7 and texture 5 again stay in one batch; texture 6 after that
    // opens a second.
    if (uiBatches.empty() || (sprite && uiBatches.back().sprite && uiBatches.back().sprite != sprite) ||
        (font && uiBatches.back().font && uiBatches.back().font != font)) {
        // Opened before the vertex is pushed, so the batch starts at the index that vertex will
        // get and the batches cover the list without gaps.
        Push(uiBatches, UiBatch{0, 0, int(uiVertices.size()), 0});
    }
    UiBatch& b = uiBatches.back();
    if (sprite) b.sprite = sprite;
    if (font) b.font = font;
    ++b.count;
    Push(uiVertices, UiVertex{p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a, kind});
}

void GlRenderer::PushQuad(const Vector3 (&q)[4], float u0, float v0, float u1, float v1, Color c, int texture,
                          float kind) {
    // Corners: lower-left, upper-left, upper-right, lower-right; v0 is the top row.
    const float uv[4][2] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    // Two triangles along the diagonal from lower-left to upper-right. FlushUi draws without an
    // index buffer, so those two corners are pushed twice.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k : order) PushVertex(q[k], uv[k][0], uv[k][1], c, texture, kind);
}

// Settles colour, texture and rectangle first, then emits nine slices, a straight fill, a radial
// fill or one quad. Shapes are worked out in the local space of the RectTransform and go through
// its matrix last, so a rotated image is still cut along its own axes.
void GlRenderer::CollectImage(const Image& image, float depth) {
    const RectTransform* rt = image.rectTransform();
    if (!rt) return;
    Color color = image.color;
    color.a = image.EffectiveAlpha();
    color = ButtonTint(image, color);
    if (color.a <= 0.001f) return;
    const Sprite* sprite = image.sprite.empty() ? nullptr : SpriteOf(&image, image.sprite);
    const float kind = sprite ? 0.0f : 2.0f;
    const int texture = sprite ? int(sheetTextures[std::size_t(sprite->sheet)]) : 0;
    const float su0 = sprite ? sprite->u0 : 0, sv0 = sprite ? sprite->v0 : 0;
    const float su1 = sprite ? sprite->u1 : 1, sv1 = sprite ? sprite->v1 : 1;
    const Matrix4x4 m = rt->localToWorldMatrix();
    Rect r = rt->rect();
    // Shrinks the rect to the sprite's proportions and centres it. A 200x100 sprite in a 300x100
    // rect becomes 200 wide and moves right by 50; in a 100x100 rect it becomes 50 high and moves
    // up by 25.
    if (image.preserveAspect && sprite && sprite->height > 0 && r.height > 0) {
        const float aspect = float(sprite->width) / float(sprite->height);
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // Also keeps uOf and vOf from dividing by zero.
    if (r.width <= 0 || r.height <= 0) return;
    // The matrix gives x and y; z is replaced by the canvas depth, so tilting an element does not
    // change its depth.
    auto world = [&](float x, float y) {
        const Vector3 p = m.MultiplyPoint3x4(Vector3{x, y, 0});
        return Vector3{p.x, p.y, depth};
    };
    // Local point -> texture coordinate of the whole sprite.
    auto uOf = [&](float x) { return su0 + (x - r.x) / r.width * (su1 - su0); };
    // y grows upwards but v downwards, so the lower edge of the rect gets sv1.
    auto vOf = [&](float y) { return sv1 - (y - r.y) / r.height * (sv1 - sv0); };
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        const Vector3 q[4] = {world(x0, y0), world(x0, y1), world(x1, y1), world(x1, y0)};
        PushQuad(q, u0, v0, u1, v1, color, texture, kind);
    };

    // A sliced image without a sprite or without borders falls through to the single quad at the
    // end.
    if (image.type == Image::Type::Sliced && sprite &&
        (sprite->border[0] + sprite->border[1] + sprite->border[2] + sprite->border[3]) > 0) {
        float l = sprite->border[0], b = sprite->border[1], rr = sprite->border[2], t = sprite->border[3];
        // Borders shrink together when the rect is smaller than they are.
        const float kx = l + rr > r.width ? r.width / (l + rr) : 1.0f;
        const float ky = b + t > r.height ? r.height / (b + t) : 1.0f;
        // One factor for both axes keeps the corners in proportion. Borders of 20 and 20 in a rect
        // 30 wide give 0.75, so each is drawn 15 wide and the middle column has no width left.
        const float k = std::min(kx, ky);
        const float xs[4] = {r.x, r.x + l * k, r.x + r.width - rr * k, r.x + r.width};
        const float ys[4] = {r.y, r.y + b * k, r.y + r.height - t * k, r.y + r.height};
        // Texture distance per sprite pixel. The texture cuts use the full borders, not those
        // shrunk by k, so a squeezed corner still shows its whole picture.
        const float du = (su1 - su0) / float(sprite->width), dv = (sv1 - sv0) / float(sprite->height);
        const float us[4] = {su0, su0 + l * du, su1 - rr * du, su1};
        const float vs[4] = {sv1, sv1 - b * dv, sv0 + t * dv, sv0};  // bottom to top
        // Columns and rows without any size, from a zero border or a squeezed middle, give no
        // quad.
        for (int iy = 0; iy < 3; ++iy)
            for (int ix = 0; ix < 3; ++ix)
                if (xs[ix + 1] > xs[ix] && ys[iy + 1] > ys[iy])
                    quad(xs[ix], ys[iy], xs[ix + 1], ys[iy + 1], us[ix], vs[iy + 1], us[ix + 1], vs[iy]);
        return;
    }
    if (image.type == Image::Type::Filled) {
        const float f = Mathf::Clamp01(image.fillAmount);
        if (f <= 0) return;
        if (image.fillMethod == Image::FillMethod::Horizontal) {
            const float w = r.width * f;
            // Origin 1 fills from the right. With a width of 200 and a fill of 0.25 the quad
            // starts at 150 and takes the last quarter of the texture: the picture is uncovered,
            // not squeezed.
            const float x0 = image.fillOrigin == 1 ? r.x + r.width - w : r.x;
            quad(x0, r.y, x0 + w, r.y + r.height, uOf(x0), vOf(r.y + r.height), uOf(x0 + w), vOf(r.y));
            return;
        }
        if (image.fillMethod == Image::FillMethod::Vertical) {
            const float h = r.height * f;
            const float y0 = image.fillOrigin == 1 ? r.y + r.height - h : r.y;
            quad(r.x, y0, r.x + r.width, y0 + h, uOf(r.x), vOf(y0 + h), uOf(r.x + r.width), vOf(y0));
            return;
        }
        // Radial: a fan from the centre over the angle filled, with a point at every corner passed.
        const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
        const float hw = r.width * 0.5f, hh = r.height * 0.5f;
        const float startDegrees[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        const float start = startDegrees[std::clamp(image.fillOrigin, 0, 3)];
        // Angles grow counter-clockwise, so a clockwise fill sweeps negative: a quarter is -90
        // degrees.
        const float sweep = 360.0f * f * (image.fillClockwise ? -1.0f : 1.0f);
        auto edgePoint = [&](float degrees, float& x, float& y) {
            const float a = degrees * Mathf::Deg2Rad;
            const float dx = std::cos(a), dy = std::sin(a);
            // Stretches the direction until its longer part is 1, which puts it on the square's
            // edge: 45 degrees gives (1, 1), the corner. The half sizes then fit the square to the
            // rect.
            const float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));  // onto the unit square
            x = cx + dx * k * hw;
            y = cy + dy * k * hh;
        };
        // Room for the start, the four corners a full turn can pass, and the end.
        float angles[8];
        int count = 0;
        angles[count++] = start;
        // The corners sit at 45 + 90k degrees of the unit square.
        const float step = sweep < 0 ? -90.0f : 90.0f;
        // The nearest corner at or below the start; a counter-clockwise sweep needs the one above.
        // For a start of -90 this gives -135, then -45 after the step.
        float corner = std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f;
        if (step > 0) corner += 90.0f;
        // Without these points a triangle would cut straight across the corner of the rect. From
        // -90 with a quarter counter-clockwise the angles are -90, -45 and 0, which makes two
        // triangles.
        for (; count < 7 && (step > 0 ? corner < start + sweep : corner > start + sweep); corner += step)
            if (corner != start) angles[count++] = corner;
        angles[count++] = start + sweep;
        const Vector3 centre = world(cx, cy);
        for (int i = 0; i + 1 < count; ++i) {
            float x0, y0, x1, y1;
            edgePoint(angles[i], x0, y0);
            edgePoint(angles[i + 1], x1, y1);
            PushVertex(centre, uOf(cx), vOf(cy), color, texture, kind);
            PushVertex(world(x0, y0), uOf(x0), vOf(y0), color, texture, kind);
            PushVertex(world(x1, y1), uOf(x1), vOf(y1), color, texture, kind);
        }
        return;
    }
    quad(r.x, r.y, r.x + r.width, r.y + r.height, su0, sv0, su1, sv1);
}

void GlRenderer::CollectText(Text& text, float depth) {
    const RectTransform* rt = text.rectTransform();
    if (!rt || text.text.empty()) return;
    Color color = text.color;
    color.a = text.EffectiveAlpha();
    color = ButtonTint(text, color);
    if (color.a <= 0.001f) return;
    const Font& font = FontNamed(text.font);
    // Glyphs and inline sprites use different texture slots, so a label mixing both can stay in
    // one batch.
    const unsigned fontTexture = fontTextures[&font];
    const auto* rich = dynamic_cast<const RichLabel*>(&text);
    const SpriteSheet* sheet =
        rich && !rich->spriteSheet.empty() ? spriteLibrary->FindSheet(rich->spriteSheet) : nullptr;
    const std::vector<TextRun>* runs = rich ? &rich->Runs() : nullptr;
    // Scratch list shared with CollectOverlayText; its quads hold until the next layout.
    textQuads.clear();
    if (textQuads.capacity() < text.text.size()) Grew();
    LayoutText(font, text.text, runs, text.fontSize, rt->rect(), text.alignment, textQuads, textLines);
    const Matrix4x4 m = rt->localToWorldMatrix();
    auto world = [&](float x, float y) {
        const Vector3 p = m.MultiplyPoint3x4(Vector3{x, y, 0});
        return Vector3{p.x, p.y, depth};
    };
    // Inline sprites keep their own colours and take just the label's alpha, including the fading
    // of a disabled button.
    const Color spriteColor{1, 1, 1, color.a};
    for (const TextQuad& q : textQuads) {
        const Vector3 corners[4] = {world(q.x0, q.y0), world(q.x0, q.y1), world(q.x1, q.y1),
                                    world(q.x1, q.y0)};
        // A negative index marks a glyph; otherwise it is a place in the label's sheet.
        if (q.sprite < 0) {
            PushQuad(corners, q.u0, q.v0, q.u1, q.v1, color, int(fontTexture), 1.0f);
            continue;
        }
        // Without a sheet, or with an index past its end, the quad is dropped instead of reading
        // outside the list.
        if (!sheet || q.sprite >= int(sheet->sprites.size())) continue;
        const Sprite& s = sheet->sprites[std::size_t(q.sprite)];
        PushQuad(corners, s.u0, s.v0, s.u1, s.v1, spriteColor, int(sheetTextures[std::size_t(s.sheet)]),
                 0.0f);
    }
}

// Lays the text out directly in target pixels, with y upwards and no canvas or matrix. At a height
// of 1080 the size is 18, and the rect reaches from 999 to 1071, 9 below the top edge; under 840
// the size stays at 14.
void GlRenderer::CollectOverlayText(float depth) {
    if (overlayText.empty()) return;
    const float size = std::max(14.0f, float(targetHeight) / 60.0f);
    const Rect rect{size * 0.5f, float(targetHeight) - size * 4.5f, float(targetWidth) - size, size * 4.0f};
    textQuads.clear();
    LayoutText(*defaultFont, overlayText, nullptr, size, rect, TextAlignment::UpperLeft, textQuads,
               textLines);
    // The backdrop follows the glyphs, not the rect: its right and lower edges move out to the
    // widest and lowest quad.
    float right = rect.x;
    float bottom = rect.y + rect.height;
    for (const TextQuad& q : textQuads) {
        right = std::max(right, q.x1);
        bottom = std::min(bottom, q.y0);
    }
    const float pad = size * 0.3f;
    const Vector3 back[4] = {{rect.x - pad, bottom - pad, depth},
                             {rect.x - pad, rect.y + rect.height + pad, depth},
                             {right + pad, rect.y + rect.height + pad, depth},
                             {right + pad, bottom - pad, depth}};
    // Pushed before the glyphs, because at equal depth the later triangles cover the earlier ones.
    PushQuad(back, 0, 0, 1, 1, Color{0, 0, 0, 0.55f}, 0, 2.0f);
    const unsigned tex = fontTextures[defaultFont];
    for (const TextQuad& q : textQuads) {
        const Vector3 c[4] = {
            {q.x0, q.y0, depth}, {q.x0, q.y1, depth}, {q.x1, q.y1, depth}, {q.x1, q.y0, depth}};
        PushQuad(c, q.u0, q.v0, q.u1, q.v1, Color{1, 1, 0.6f, 1}, int(tex), 1.0f);
    }
}

void GlRenderer::FlushUi(bool depthTest) {
    if (uiVertices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const std::size_t bytes = uiVertices.size() * sizeof(UiVertex);
    if (bytes > uiCapacity) {
        // At least doubles, so that a slowly growing UI does not reallocate at each flush: from
        // 4000 bytes, a need of 5000 gives 8000 and a need of 10000 gives 10000.
        uiCapacity = std::max(bytes, uiCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), uiVertices.data());
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Elements of one canvas share a depth and overlap by order, so the UI tests depth at most and
    // leaves none behind.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // GL_ONE takes the program's output as already multiplied by its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram->id);
    glUniform2f(uiProgram->viewport, float(targetWidth), float(targetHeight));
    glBindVertexArray(uiVao);
    for (const UiBatch& b : uiBatches) {
        glActiveTexture(GL_TEXTURE0);
        // A slot the batch left at 0 gets the white texture, so both units have a texture bound.
        glBindTexture(GL_TEXTURE_2D, b.sprite ? b.sprite : whiteTexture);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, b.font ? b.font : whiteTexture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++frameStats.drawCalls;
        frameStats.triangles += b.count / 3;
    }
    glActiveTexture(GL_TEXTURE0);
    // glClear obeys the depth mask too: left off, the next camera's depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace sg
