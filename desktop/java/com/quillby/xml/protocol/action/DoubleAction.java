package com.quillby.xml.protocol.action;

public final class DoubleAction extends ParcelDDAction {
    private final double value;

    public DoubleAction(double value) {
        super(TYPE_DOUBLE);
        this.value = value;
    }

    public double getDoubleValue() {
        return value;
    }

    @Override
    Object content() {
        return value;
    }
}
