package com.quillby.xml.protocol.action;

public final class NullAction extends ParcelDDAction {
    public NullAction() {
        super(TYPE_NULL);
    }

    @Override
    Object content() {
        return null;
    }
}
