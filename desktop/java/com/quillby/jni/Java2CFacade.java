package com.quillby.jni;

import android.graphics.Bitmap;
import android.graphics.Canvas;
import android.view.KeyEvent;
import android.view.Surface;
import com.quillby.xml.protocol.action.DDAction;
import com.zemla.IDrawable;

/**
 * Everything that a host can ask of the engine. The library registers these natives by name and signature as it loads.
 *
 * <p>A native that changes the movie, its place or its target waits for the frame in progress, and so for any dialog
 * that the frame's scripts show: the thread that serves dialogs must not call one. Input, reports to scripts, the image
 * lock, {@link #nDraw} and {@link #screenCapture} never wait for a script.
 */
public final class Java2CFacade {
    /** The actions of {@link #onTouchEvent}. */
    public static final int TOUCH_DOWN = 0;
    public static final int TOUCH_UP = 1;
    public static final int TOUCH_MOVE = 2;
    public static final int TOUCH_LONG_PRESS = 3;

    /** The states of {@link #downloadCallback}. */
    public static final int DOWNLOAD_FAILED = -1;
    public static final int DOWNLOAD_PROGRESS = 0;
    public static final int DOWNLOAD_FINISHED = 1;

    /** The percent of {@link #sizeChanged} that fits the movie into its rectangle. */
    public static final int SCALE_TO_FIT = -1;

    static {
        System.loadLibrary("Quillby_4_3");
    }

    private Java2CFacade() {}

    // The device.

    public static native void initQuillbyPortsLib(int sdkLevel);
    public static native void initMediaPlayerLib(String path);
    public static native void setDpi(int dpi);
    public static native void setScreenSize(int width, int height);
    public static native void setHasSDCard(boolean present);
    public static native int getReleaseType();
    public static native void nHandleEvent(int event);
    public static native void notifyTimerExpired(int id);

    // The movie.

    /** Answers 0, or -1 when the file is no movie. It drops the drawing target. */
    public static native int load(String path, int width, int height, int x, int y);
    public static native void doPlay();
    public static native void doPause(int flags);
    public static native void doStop();
    /** Runs frames and scripts on the calling thread until the engine is destroyed. */
    public static native int nRun();
    public static native void destroyFlashEngine();
    public static native void addEnv(String name, String value);
    public static native String getEnv(String name);
    public static native void sizeChanged(int left, int top, int right, int bottom, int percent);
    public static native void setPositionInC(int x, int y);
    public static native void setPositionInC1(int x, int y, boolean keepMatrix);

    // The picture.

    /** The pixels are premultiplied and lie in memory as R, G, B, A. */
    public static native void initCanvas(int[] pixels, int rowBytes, int width, int height);
    public static native void initCanvas1(Bitmap bitmap);
    /** An image of the engine's own. */
    public static native void initCanvas2(int width, int height);
    public static native void initSkGPUCanvas(int width, int height);
    public static native void nInitSurface(Surface surface, int sdkLevel);
    /** With a view, the next frame is announced whole even if nothing has changed. */
    public static native void nSetDrawView(IDrawable view, boolean clear);
    public static native void setUpdateBounds(int x, int y, int width, int height);
    public static native void lockImage();
    public static native void unlockImage();
    /** Paints the image on the canvas, if there is one, and counts all changes so far as shown. */
    public static native void nDraw(Canvas canvas, int x, int y);
    public static native boolean screenCapture(String path, String format, int width, int height);

    // The sound.

    public static native void setEnableAudio(boolean enabled);
    /** Lends the array that {@link C2JavaFacade#playSound} finds its samples in. */
    public static native void setCache(byte[] cache, int size);

    // Input.

    public static native boolean onTouchEvent(int action, float x, float y);
    public static native boolean onKeyDown(int code, KeyEvent event);
    public static native boolean onKeyUp(int code, KeyEvent event);
    public static native boolean onDown(float x, float y);
    public static native void onShowPress(float x, float y);
    public static native boolean onSingleTapUp(float x, float y);
    public static native void onLongPress(float x, float y);
    public static native boolean onScroll(float downX, float downY, float x, float y, float distanceX, float distanceY);
    public static native boolean onFling(float downX, float downY, float x, float y, float speedX, float speedY);
    public static native void onSensorChanged(int count, float[] values);

    // Reports to scripts.

    public static native void callback(String name, DDAction[] values);
    /** The amount is the size of the latest piece, or the code of a failure. */
    public static native void downloadCallback(String key, String url, int state, long amount, long total);
    public static native void flashUploadCallback(String id, int size, int error);
    public static native void onMessgeBoxResponse(String key, int button);
    public static native void onReceivePacket(String first, String second, int number);
    public static native void handlePhoneStateEvent(int[] state);
    public static native void ipcLiveWallpaperInvokeMainProcess(String message);
    public static native void ipcMainProcessInvokeLiveWallpaper(String message);
}
