package com.quillby.xml.protocol.action;

public final class LongAction extends ParcelDDAction {
    private final long value;

    public LongAction(long value) {
        super(TYPE_LONG);
        this.value = value;
    }

    public long getLongValue() {
        return value;
    }

    @Override
    Object content() {
        return value;
    }
}
