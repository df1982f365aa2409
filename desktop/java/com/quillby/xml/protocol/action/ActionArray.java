package com.quillby.xml.protocol.action;

import java.util.ArrayList;
import java.util.List;

/** A script's Array. An element that has no form here, such as a function, is null. */
public final class ActionArray extends ParcelDDAction {
    private final List<ParcelDDAction> values = new ArrayList<>();

    public ActionArray() {
        super(TYPE_ARRAY);
    }

    public void add(ParcelDDAction value) {
        values.add(value);
    }

    public ParcelDDAction[] getValues() {
        return values.toArray(new ParcelDDAction[0]);
    }

    @Override
    Object content() {
        return values;
    }
}
