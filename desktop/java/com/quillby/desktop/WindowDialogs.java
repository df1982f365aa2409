package com.quillby.desktop;

import java.awt.Color;
import java.awt.Dimension;
import java.awt.event.ComponentAdapter;
import java.awt.event.ComponentEvent;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import java.util.function.Consumer;
import java.util.function.Supplier;
import javax.swing.BorderFactory;
import javax.swing.JComponent;
import javax.swing.JDialog;
import javax.swing.JFrame;
import javax.swing.JLayeredPane;
import javax.swing.JOptionPane;
import javax.swing.JProgressBar;
import javax.swing.JTextArea;
import javax.swing.SwingUtilities;
import javax.swing.Timer;

/**
 * Toasts and dialogs over the player's window. A dialog holds the engine's thread but never the window, which can be
 * moved, resized and closed meanwhile. The fields other than {@code closed} belong to the event thread.
 */
final class WindowDialogs implements Dialogs {
    private static final int MARGIN = 16;
    private static final int TEXT_WIDTH = 280;
    private static final int SHORTEST_TOAST_MILLISECONDS = 1000;

    private final JFrame window;
    private final CompletableFuture<JOptionPane> closed = new CompletableFuture<>();
    private final JProgressBar progress = new JProgressBar();
    private final Timer toastTimer = new Timer(0, event -> removeToast());
    private JComponent toast;
    private JDialog waiting;

    WindowDialogs(JFrame window) {
        this.window = window;
        toastTimer.setRepeats(false);
    }

    /** Dismisses the open dialog and all later ones, so that the engine can end. */
    void close() {
        closed.complete(null);
    }

    @Override
    public void toast(String text, int milliseconds) {
        SwingUtilities.invokeLater(() -> {
            removeToast();
            JLayeredPane layers = window.getLayeredPane();
            toast = paragraph(text, layers.getWidth() - 2 * MARGIN);
            toast.setOpaque(true);
            toast.setBackground(Color.DARK_GRAY);
            toast.setForeground(Color.WHITE);
            toast.setLocation(MARGIN, layers.getHeight() - toast.getHeight() - MARGIN);
            layers.add(toast, JLayeredPane.POPUP_LAYER);
            toastTimer.setInitialDelay(Math.max(milliseconds, SHORTEST_TOAST_MILLISECONDS));
            toastTimer.restart();
        });
    }

    private void removeToast() {
        if (toast == null)
            return;
        window.getLayeredPane().remove(toast);
        window.repaint();
        toast = null;
    }

    @Override
    public boolean alert(String text, boolean cancelable) {
        return confirmed(() -> pane(text, cancelable)) != null;
    }

    @Override
    public String ask(String title) {
        JOptionPane answer = confirmed(() -> {
            JOptionPane pane = pane(title, true);
            pane.setWantsInput(true);
            return pane;
        });
        return answer != null && answer.getInputValue() instanceof String text ? text : null;
    }

    /** A row of a list. Its text starts with a blank, since Swing takes one that starts with a tag for a web page. */
    private record Choice(int index, String text) {
        @Override
        public String toString() {
            return " " + text;
        }
    }

    @Override
    public int choose(String title, List<String> items, int selected) {
        Choice[] choices = new Choice[items.size()];
        for (int i = 0; i < choices.length; i++) choices[i] = new Choice(i, items.get(i));
        JOptionPane answer = confirmed(() -> {
            JOptionPane pane = pane(title, true);
            pane.setSelectionValues(choices);
            if (selected >= 0 && selected < choices.length)
                pane.setInitialSelectionValue(choices[selected]);
            return pane;
        });
        return answer != null && answer.getInputValue() instanceof Choice choice ? choice.index() : -1;
    }

    @Override
    public void startWaiting(String text, boolean cancelable, Runnable onCancel) {
        stopWaiting();
        SwingUtilities.invokeLater(() -> {
            progress.setIndeterminate(true);
            JOptionPane pane = new JOptionPane(new Object[] {paragraph(text, TEXT_WIDTH), progress});
            pane.setOptions(cancelable ? new Object[] {"Cancel"} : new Object[0]);
            waiting = show(pane, dialog -> {
                if (dialog == waiting)
                    onCancel.run();
            });
            if (!cancelable)
                waiting.setDefaultCloseOperation(JDialog.DO_NOTHING_ON_CLOSE);
        });
    }

    @Override
    public void showProgress(int percent) {
        SwingUtilities.invokeLater(() -> {
            progress.setIndeterminate(false);
            progress.setValue(percent);
        });
    }

    @Override
    public void stopWaiting() {
        SwingUtilities.invokeLater(() -> {
            if (waiting != null)
                waiting.dispose();
            waiting = null;
        });
    }

    /** Shows a pane and waits. Answers it when the user chose OK, else null. */
    private JOptionPane confirmed(Supplier<JOptionPane> maker) {
        if (closed.isDone())
            return null;
        CompletableFuture<JOptionPane> answer = new CompletableFuture<>();
        SwingUtilities.invokeLater(() -> {
            JOptionPane pane = maker.get();
            Integer ok = JOptionPane.OK_OPTION;
            show(pane, dialog -> answer.complete(ok.equals(pane.getValue()) ? pane : null));
        });
        return answer.applyToEither(closed, pane -> pane).join();
    }

    private JDialog show(JOptionPane pane, Consumer<JDialog> onHidden) {
        JDialog dialog = pane.createDialog(window, window.getTitle());
        dialog.setModal(false);
        dialog.addComponentListener(new ComponentAdapter() {
            @Override
            public void componentHidden(ComponentEvent event) {
                dialog.dispose();
                onHidden.accept(dialog);
            }
        });
        dialog.setVisible(true);
        return dialog;
    }

    private static JOptionPane pane(String text, boolean cancelable) {
        int buttons = cancelable ? JOptionPane.OK_CANCEL_OPTION : JOptionPane.DEFAULT_OPTION;
        return new JOptionPane(paragraph(text, TEXT_WIDTH), JOptionPane.PLAIN_MESSAGE, buttons);
    }

    /** Wrapped plain text. A label would read a movie's text as a web page, and fetch its images. */
    private static JComponent paragraph(String text, int width) {
        JTextArea area = new JTextArea(text);
        area.setEditable(false);
        area.setFocusable(false);
        area.setOpaque(false);
        area.setLineWrap(true);
        area.setWrapStyleWord(true);
        area.setBorder(BorderFactory.createEmptyBorder(MARGIN / 2, MARGIN / 2, MARGIN / 2, MARGIN / 2));
        area.setSize(width, Short.MAX_VALUE);
        area.setSize(new Dimension(width, area.getPreferredSize().height));
        return area;
    }
}
