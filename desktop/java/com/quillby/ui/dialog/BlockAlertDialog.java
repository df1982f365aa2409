package com.quillby.ui.dialog;

import com.quillby.jni.C2JavaFacade;

/** The engine's second way to an alert. */
public final class BlockAlertDialog {
    private BlockAlertDialog() {}

    public static boolean showDialog(int type, String text) {
        return C2JavaFacade.getInstance().showAlertDialog(type, text);
    }
}
