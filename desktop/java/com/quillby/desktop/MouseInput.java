package com.quillby.desktop;

import com.quillby.jni.Java2CFacade;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import javax.swing.Timer;

/** The first mouse button as a finger: its touches, and the gestures that a phone would recognise in them. */
final class MouseInput extends MouseAdapter {
    private static final int SLOP_PIXELS = 13;
    private static final int LONG_PRESS_MILLISECONDS = 500;
    /** A drag that rests longer than this before it ends is no fling. */
    private static final int FLING_MILLISECONDS = 100;
    private static final int FLING_PIXELS_PER_SECOND = 200;

    private enum State { UP, PRESSED, HELD, DRAGGED }

    private final Timer longPress = new Timer(LONG_PRESS_MILLISECONDS, event -> hold());
    private State state = State.UP;
    private MouseEvent down;
    private MouseEvent last;
    private float speedX;
    private float speedY;

    MouseInput() {
        longPress.setRepeats(false);
    }

    @Override
    public void mousePressed(MouseEvent event) {
        if (event.getButton() != MouseEvent.BUTTON1)
            return;
        state = State.PRESSED;
        down = last = event;
        longPress.restart();
        Java2CFacade.onTouchEvent(Java2CFacade.TOUCH_DOWN, event.getX(), event.getY());
        Java2CFacade.onDown(event.getX(), event.getY());
    }

    private void hold() {
        if (state != State.PRESSED)
            return;
        state = State.HELD;
        Java2CFacade.onTouchEvent(Java2CFacade.TOUCH_LONG_PRESS, down.getX(), down.getY());
        Java2CFacade.onLongPress(down.getX(), down.getY());
    }

    @Override
    public void mouseDragged(MouseEvent event) {
        if (state == State.UP)
            return;
        Java2CFacade.onTouchEvent(Java2CFacade.TOUCH_MOVE, event.getX(), event.getY());
        if (state == State.PRESSED && event.getPoint().distance(down.getPoint()) > SLOP_PIXELS)
            state = State.DRAGGED;
        if (state != State.DRAGGED)
            return;

        // As on a phone, the distance of a scroll runs against the finger.
        float distanceX = last.getX() - event.getX();
        float distanceY = last.getY() - event.getY();
        float seconds = Math.max(1, event.getWhen() - last.getWhen()) / 1000f;
        speedX = -distanceX / seconds;
        speedY = -distanceY / seconds;
        last = event;
        Java2CFacade.onScroll(down.getX(), down.getY(), event.getX(), event.getY(), distanceX, distanceY);
    }

    @Override
    public void mouseReleased(MouseEvent event) {
        if (event.getButton() != MouseEvent.BUTTON1 || state == State.UP)
            return;
        Java2CFacade.onTouchEvent(Java2CFacade.TOUCH_UP, event.getX(), event.getY());
        if (state == State.PRESSED) {
            Java2CFacade.onSingleTapUp(event.getX(), event.getY());
        } else if (state == State.DRAGGED && event.getWhen() - last.getWhen() <= FLING_MILLISECONDS
                && Math.hypot(speedX, speedY) >= FLING_PIXELS_PER_SECOND) {
            Java2CFacade.onFling(down.getX(), down.getY(), event.getX(), event.getY(), speedX, speedY);
        }
        state = State.UP;
    }
}
