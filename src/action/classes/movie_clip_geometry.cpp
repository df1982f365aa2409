// The MovieClip members that tell where a clip is, on the stage and in the tree, and that drag it.
#include "action/classes/movie_clip_members.h"
#include "action/classes/script_units.h"
#include "action/interpreter/variables.h"
#include "action/script_turn.h"
#include "player/display/draw_clip.h"
#include "player/player.h"
#include "player/player_input.h"

namespace {

_ddActionValue ddActionMovieClip_getBounds(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    _ddDrawClip* clip = displayClipOf(self);
    if (!clip) return nullForAClip(self);
    const _ddRect rect = ddDrawClip_getRect(clip);
    if (ddRect_isEmpty(rect)) return ddNullValue;

    const _ddRect own = ddMatrix_applyRect_inverse(clip->matrix, rect);
    auto bounds = dd_newActionObject();
    ddActionObject_setProperty2(bounds.get(), "xMin", pixelsValue(own.xmin));
    ddActionObject_setProperty2(bounds.get(), "xMax", pixelsValue(own.xmax));
    ddActionObject_setProperty2(bounds.get(), "yMin", pixelsValue(own.ymin));
    ddActionObject_setProperty2(bounds.get(), "yMax", pixelsValue(own.ymax));
    return dd_newActionValue_object(std::move(bounds));
}

bool touchesClip(_ddActionContext* context, _ddDrawClip* clip, const _ddActionValue& target) {
    const _ddActionValue other = target.isString() ? action_getNamed(context, target.asText()) : target;
    _ddDrawClip* otherClip = displayClipOf(heldObject(other));
    if (!otherClip) return false;
    ddDrawClip_updateForHitTest(clip);
    ddDrawClip_updateForHitTest(otherClip);
    return ddRect_intersectsRect(ddDrawClip_getBoundsOnScreen(clip), ddDrawClip_getBoundsOnScreen(otherClip));
}

/// The point is on the stage. It goes to the screen, and from there into the space where the clip's bounds and shapes
/// lie.
bool holdsPoint(_ddDrawClip* clip, const NativeArgs& args) {
    int x = lengthOf(args[0]);
    int y = lengthOf(args[1]);
    ddDrawClip_updateForHitTest(clip);
    ddDrawClip_stageToScreen(clip->player, &x, &y);
    ddDrawClip_screenToBoundsSpace(clip, &x, &y);
    if (args.count() == 3 && args.booleanAt(2)) return ddDrawClip_hitTest(ddIdentityMatrix, clip, x, y);
    return ddRect_containsPoint(clip->bounds, x, y);
}

/// Scripts give and take global points on the stage, which a script that moves the root moves its clips on.
void stageToLocal(_ddDrawClip* clip, int* x, int* y) {
    ddDrawClip_stageToScreen(clip->player, x, y);
    ddDrawClip_globalToLocal(clip, x, y);
}

void localToStage(_ddDrawClip* clip, int* x, int* y) {
    ddDrawClip_localToGlobal(clip, x, y);
    ddDrawClip_screenToStage(clip->player, x, y);
}

_ddActionValue ddActionMovieClip_hitTest(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    if (!instanceOf<_ddActionMovieClip>(self)) return ddUndefValue;
    _ddDrawClip* clip = displayClipOf(self);
    if (!clip || args.count() == 0) return ddFalseValue;
    return dd_newActionValue_boolean(args.count() == 1 ? touchesClip(context, clip, args[0]) : holdsPoint(clip, args));
}

/// Maps the "x" and "y" of a point object in place.
template <auto map>
_ddActionValue mapPointMember(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    _ddDrawClip* clip = displayClipOf(self);
    _ddActionObject* point = heldObject(args[0]);
    if (!clip || !point) return nullForAClip(self);
    const _ddActionValue givenX = ddActionHash_findValue(&point->properties, "x");
    const _ddActionValue givenY = ddActionHash_findValue(&point->properties, "y");
    if (givenX.isNull() || givenY.isNull()) return ddNullValue;

    int x = lengthOf(givenX);
    int y = lengthOf(givenY);
    map(clip, &x, &y);
    ddActionHash_setValue(&point->properties, "x", pixelsValue(x));
    ddActionHash_setValue(&point->properties, "y", pixelsValue(y));
    return ddNullValue;
}

_ddActionValue ddActionMovieClip_startDrag(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    // Movies rely on the order x min, x max, y min, y max.
    const _ddRect constraint =
        args.count() < 5 ? ddInvalidRect
                         : dd_makeRect(lengthOf(args[1]), lengthOf(args[2]), lengthOf(args[3]), lengthOf(args[4]));
    if (_ddDrawClip* clip = displayClipOf(self)) ddPlayer_startDrag(clip->player, clip, args.booleanAt(0), constraint);
    return ddNullValue;
}

_ddActionValue ddActionMovieClip_stopDrag(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    if (context->player) ddPlayer_stopDrag(context->player);
    return ddNullValue;
}

_ddActionValue ddActionMovieClip_toString(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    const _ddDrawClip* clip = displayClipOf(self);
    if (!clip) return nullForAClip(self);
    std::string path;
    ddActionMovieClip_toString_recurse(clip->object.get(), path);
    return dd_newActionValue_string(path);
}

constexpr NativeMethod kMethods[] = {
    {"getBounds", ddActionMovieClip_getBounds, 0},
    {"hitTest", ddActionMovieClip_hitTest, kAnyArgumentCount},
    {"globalToLocal", mapPointMember<stageToLocal>, 1},
    {"localToGlobal", mapPointMember<localToStage>, 1},
    {"startDrag", ddActionMovieClip_startDrag, kAnyArgumentCount},
    {"stopDrag", ddActionMovieClip_stopDrag, 0},
    {"toString", ddActionMovieClip_toString, 0},
};

}  // namespace

std::span<const NativeMethod> movieClipGeometryMethods() { return kMethods; }

void ddActionMovieClip_toString_recurse(const _ddActionMovieClip* object, std::string& path) {
    if (!object) return;
    // The ceiling on the depth of the display tree bounds this recursion.
    if (object->clip && object->clip->parent)
        ddActionMovieClip_toString_recurse(object->clip->parent->object.get(), path);
    // Movies rely on the point after the last name.
    if (ScriptTurn::chargeBytes(object->name.size())) path.append(object->name.view()).push_back('.');
}
