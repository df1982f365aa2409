package com.quillby.desktop;

import java.util.List;

/** What a movie says to the user and asks of them. The calls that have an answer wait for it. */
public interface Dialogs {
    void toast(String text, int milliseconds);

    /** Whether the user agreed. */
    boolean alert(String text, boolean cancelable);

    /** The text that was entered; null for none. */
    String ask(String title);

    /** The index of the chosen item; -1 for none. */
    int choose(String title, List<String> items, int selected);

    void startWaiting(String text, boolean cancelable, Runnable onCancel);

    void showProgress(int percent);

    void stopWaiting();
}
