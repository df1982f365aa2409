// The script side of a movie clip. The display makes the object when it places the clip and detaches it when the clip
// leaves the stage; scripts may hold it for longer, and then find no display clip behind it.
#pragma once

#include <string>
#include <string_view>

#include "action/object.h"

class TaskBase;
struct _ddDrawClip;
struct _ddPlayer;
struct ddActionButton;

struct _ddActionMovieClip final : _ddActionObject {
    static constexpr ObjectKind kKind = ObjectKind::MovieClip;
    _ddActionMovieClip();

    /// Any script may detach or replace it: read it again after running one.
    Weak<_ddDrawClip> clip;
    ScriptText name;
    Weak<_ddActionMovieClip> root;
    /// A delayed load or a download into this object is waiting.
    bool pendingLoad = false;
    /// The task that is building a file for it.
    Weak<TaskBase> loadTask;
};

extern _ddActionClass* ddActionMovieClipClass;

/// Answers the constructor.
Ref<_ddActionFunction> dd_initMovieClipClass();

Ref<_ddActionMovieClip> dd_newActionMovieClip(_ddPlayer* player, _ddDrawClip* clip);

/// Detaches the object from its display clip and cancels the loads that wait for it. Null is ignored.
void ddActionMovieClip_releaseMovieClip(_ddActionMovieClip* object);

/// The display clip behind an object; null for a detached clip object and for any other object.
_ddDrawClip* displayClipOf(_ddActionObject* object);

inline void ddActionMovieClip_setName(_ddActionMovieClip* object, const ScriptText& name) { object->name = name; }
inline const ScriptText& ddActionMovieClip_getName(const _ddActionMovieClip* object) { return object->name; }

// A child is a property of its parent, under the child's name and in front of any other property of that name.

void ddActionMovieClip_addChild(_ddActionMovieClip* parent, _ddActionMovieClip* child);
void ddActionMovieClip_removeChild(_ddActionMovieClip* parent, _ddActionMovieClip* child);
void ddActionMovieClip_addButtonChild(_ddActionMovieClip* parent, ddActionButton* button);
void ddActionMovieClip_removeButtonChild(_ddActionMovieClip* parent, ddActionButton* button);

/// The display properties by the numbers that the GetProperty and SetProperty actions use.
_ddActionValue ddActionMovieClip_getPropertyNum(_ddPlayer* player, _ddActionMovieClip* object, int number);
void ddActionMovieClip_setPropertyNum(_ddActionContext* context, _ddActionMovieClip* object, int number,
                                      const _ddActionValue& value);

/// Goes to a label or frame number, which a target path and a colon may precede, and plays or stops there.
void ddActionMovieClip_gotoFrameLabel(_ddActionContext* context, _ddActionObject* object, std::string_view label,
                                      bool play);

/// Appends the name of every clip from the root down to the object, each followed by a point.
void ddActionMovieClip_toString_recurse(const _ddActionMovieClip* object, std::string& path);

/// Binds a constructor to a library symbol of the player's main movie.
void ddPlayer_registerClass(_ddPlayer* player, std::string_view linkageName, _ddActionFunction* constructor);

// The members that actions reach directly. Like every native they take their arguments off the context's stack.

_ddActionValue ddActionMovieClip_nextFrame(_ddActionObject* self, _ddActionContext* context, int argc);
_ddActionValue ddActionMovieClip_prevFrame(_ddActionObject* self, _ddActionContext* context, int argc);
_ddActionValue ddActionMovieClip_play(_ddActionObject* self, _ddActionContext* context, int argc);
_ddActionValue ddActionMovieClip_stop(_ddActionObject* self, _ddActionContext* context, int argc);
_ddActionValue ddActionMovieClip_gotoAndStop(_ddActionObject* self, _ddActionContext* context, int argc);

/// For GetURL2. It takes the target and the URL whatever `argc` says, and up to four more arguments beyond two.
_ddActionValue ddActionMovieClip_loadMovieG(_ddActionObject* self, _ddActionContext* context, int argc);
/// For GetURL2. It takes the target whatever `argc` says.
_ddActionValue ddActionMovieClip_unloadMovieG(_ddActionObject* self, _ddActionContext* context, int argc);
