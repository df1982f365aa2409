// How every shape reaches the screen. `m` and `cx` are the products over all parents, and the caller has already found
// that the shape meets a dirty rectangle. Nothing is drawn through a context that is not bound.
#pragma once

#include "graphics/cxform.h"
#include "graphics/matrix.h"

struct _ddRender;
struct _ddShapeInstance;

/// Paints the instance, or clips by it while the context submits a mask.
void DrawShapeInstance(_ddShapeInstance* instance, const _ddMatrix& m, const _ddCXform& cx, _ddRender* render);

/// The same for a glyph, whose shape is shared with glyphs of other colours.
void DrawTextShapeInstance(_ddShapeInstance* instance, const _ddMatrix& m, const _ddCXform& cx, _ddRender* render);

/// Always paints.
void DrawShapeInstanceWithOutMask(_ddShapeInstance* instance, const _ddMatrix& m, const _ddCXform& cx,
                                  _ddRender* render);

/// Always clips: intersects the canvas's clip with the fills of the instance.
void DrawMaskShape(_ddShapeInstance* instance, const _ddMatrix& m, _ddRender* render);
