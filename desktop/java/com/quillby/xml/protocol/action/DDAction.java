package com.quillby.xml.protocol.action;

/** A script value on the host's side. */
public abstract class DDAction {
    public static final int TYPE_STRING = 0;
    public static final int TYPE_LONG = 1;
    public static final int TYPE_INTEGER = 2;
    public static final int TYPE_DOUBLE = 3;
    public static final int TYPE_BOOLEAN = 4;
    public static final int TYPE_ARRAY = 5;
    public static final int TYPE_MAP = 6;
    public static final int TYPE_UNDEFINED = 7;
    public static final int TYPE_NULL = 8;

    /** Tells the engine which getters to call. */
    public abstract int getType();
}
