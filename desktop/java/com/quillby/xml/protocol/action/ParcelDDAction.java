package com.quillby.xml.protocol.action;

import java.util.Objects;

/** A value that an array can hold, as every concrete one is. Two are equal when their types and contents are. */
public abstract class ParcelDDAction extends DDAction {
    private final int type;

    ParcelDDAction(int type) {
        this.type = type;
    }

    @Override
    public final int getType() {
        return type;
    }

    abstract Object content();

    @Override
    public final boolean equals(Object other) {
        return other instanceof ParcelDDAction value && type == value.type
                && Objects.equals(content(), value.content());
    }

    @Override
    public final int hashCode() {
        return Objects.hash(type, content());
    }

    @Override
    public final String toString() {
        return getClass().getSimpleName() + "(" + Objects.toString(content(), "") + ")";
    }
}
