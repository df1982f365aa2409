package com.quillby.xml.protocol.action;

public final class StringAction extends ParcelDDAction {
    private final String value;

    public StringAction(String value) {
        super(TYPE_STRING);
        this.value = value;
    }

    public String getValue() {
        return value;
    }

    @Override
    Object content() {
        return value;
    }
}
