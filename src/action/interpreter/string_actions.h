// The actions that take whatever they are given as texts. Lengths and positions count bytes, from 0.
#pragma once

struct _ddActionContext;

void ddAction_doStringEquals(_ddActionContext* context);
void ddAction_doStringLess(_ddActionContext* context);
void ddAction_doStringAdd(_ddActionContext* context);
void ddAction_doStringLength(_ddActionContext* context);
/// Null for a range that holds nothing.
void ddAction_doStringExtract(_ddActionContext* context);
void ddAction_doCharToAscii(_ddActionContext* context);
void ddAction_doAsciiToChar(_ddActionContext* context);
void ddAction_doToString(_ddActionContext* context);
void ddAction_doTypeOf(_ddActionContext* context);
