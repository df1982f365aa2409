package com.quillby.desktop;

import com.quillby.jni.Java2CFacade;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

/** The keyboard, in the codes of the scripts' Key object. */
final class KeyInput extends KeyAdapter {
    /** Where they differ from the toolkit's. */
    private static final Map<Integer, Integer> SCRIPT_CODES = Map.of(KeyEvent.VK_ENTER, 13, KeyEvent.VK_INSERT, 45,
            KeyEvent.VK_DELETE, 46, KeyEvent.VK_MINUS, 189, KeyEvent.VK_PERIOD, 190);

    private final Set<Integer> held = new HashSet<>();

    @Override
    public void keyPressed(KeyEvent event) {
        int code = codeOf(event);
        if (code == KeyEvent.VK_UNDEFINED || !held.add(code))
            return;
        Java2CFacade.onKeyDown(code, new android.view.KeyEvent(android.view.KeyEvent.ACTION_DOWN, code));
    }

    @Override
    public void keyReleased(KeyEvent event) {
        if (held.remove(codeOf(event)))
            release(codeOf(event));
    }

    /** For a window that has lost the focus, and will not hear of the keys going up. */
    void releaseAll() {
        held.forEach(KeyInput::release);
        held.clear();
    }

    private static void release(int code) {
        Java2CFacade.onKeyUp(code, new android.view.KeyEvent(android.view.KeyEvent.ACTION_UP, code));
    }

    private static int codeOf(KeyEvent event) {
        return SCRIPT_CODES.getOrDefault(event.getKeyCode(), event.getKeyCode());
    }
}
