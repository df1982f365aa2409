package com.quillby.xml.protocol.action;

public final class IntegerAction extends ParcelDDAction {
    private final int value;

    public IntegerAction(int value) {
        super(TYPE_INTEGER);
        this.value = value;
    }

    public int getIntValue() {
        return value;
    }

    @Override
    Object content() {
        return value;
    }
}
