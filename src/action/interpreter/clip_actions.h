// The actions that work on movie clips. Each takes its operands whatever it then finds, and does nothing to a target
// that is no clip.
#pragma once

#include <string_view>

#include "action/object.h"

struct _ddActionOpcode;

/// Play, Stop, NextFrame and PrevFrame: the clip's member of that name, on the scope object.
void ddAction_callClipMember(_ddActionContext* context, NativeEntry member);
/// `frame` counts from 0.
void ddAction_doGotoFrame(_ddActionContext* context, int frame);
void ddAction_doGotoFrame2(_ddActionContext* context, bool play);
void ddAction_doWaitForFrame(_ddActionContext* context, const _ddActionOpcode* record);

void ddAction_doCall(_ddActionContext* context);
/// Runs the actions of "frame" or of "path:frame" now, without going there.
void ddAction_callFrame(_ddActionContext* context, std::string_view frame);

void ddAction_doGetProperty(_ddActionContext* context);
void ddAction_doSetProperty(_ddActionContext* context);
void ddAction_doCloneSprite(_ddActionContext* context);
void ddAction_doRemoveSprite(_ddActionContext* context);
void ddAction_doStartDrag(_ddActionContext* context);

/// A pet opens no pages. Both act on a load into "_level0" named as a window, and GetURL2 on one into a clip too.
void ddAction_doGetURL(_ddActionContext* context, const _ddActionOpcode* record);
void ddAction_doGetURL2(_ddActionContext* context, uint8_t flags);
