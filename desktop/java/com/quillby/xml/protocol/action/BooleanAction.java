package com.quillby.xml.protocol.action;

public final class BooleanAction extends ParcelDDAction {
    private final boolean value;

    public BooleanAction(boolean value) {
        super(TYPE_BOOLEAN);
        this.value = value;
    }

    public boolean getBooleanValue() {
        return value;
    }

    @Override
    Object content() {
        return value;
    }
}
