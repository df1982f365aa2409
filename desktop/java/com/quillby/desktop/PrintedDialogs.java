package com.quillby.desktop;

import java.io.PrintStream;
import java.util.List;

/** Dialogs without a window: each is printed on one line and dismissed. */
public final class PrintedDialogs implements Dialogs {
    private final PrintStream out;

    public PrintedDialogs(PrintStream out) {
        this.out = out;
    }

    @Override
    public void toast(String text, int milliseconds) {
        print("toast", text);
    }

    @Override
    public boolean alert(String text, boolean cancelable) {
        print("alert", text);
        return !cancelable;
    }

    @Override
    public String ask(String title) {
        print("question", title);
        return null;
    }

    @Override
    public int choose(String title, List<String> items, int selected) {
        print("choice", title + " " + items);
        return -1;
    }

    @Override
    public void startWaiting(String text, boolean cancelable, Runnable onCancel) {
        print("waiting", text);
    }

    @Override
    public void showProgress(int percent) {
        print("progress", percent + "%");
    }

    @Override
    public void stopWaiting() {}

    private void print(String kind, String text) {
        // A movie's text must not steer the terminal.
        out.println(kind + ": " + text.replaceAll("\\p{Cc}", " "));
    }
}
