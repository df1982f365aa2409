package com.quillby.xml.protocol.action;

public final class UndefineAction extends ParcelDDAction {
    public UndefineAction() {
        super(TYPE_UNDEFINED);
    }

    @Override
    Object content() {
        return null;
    }
}
