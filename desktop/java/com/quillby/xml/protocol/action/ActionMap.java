package com.quillby.xml.protocol.action;

import java.util.LinkedHashMap;
import java.util.Map;

/** The properties of a script's object. */
public final class ActionMap extends ParcelDDAction {
    private final Map<String, DDAction> values = new LinkedHashMap<>();

    public ActionMap() {
        super(TYPE_MAP);
    }

    public void put(String key, DDAction value) {
        values.put(key, value);
    }

    public String[] getKeys() {
        return values.keySet().toArray(new String[0]);
    }

    public DDAction getValueByKey(String key) {
        return values.get(key);
    }

    @Override
    Object content() {
        return values;
    }
}
