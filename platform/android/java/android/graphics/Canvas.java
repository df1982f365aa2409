package android.graphics;

/** Draws into a bitmap. A canvas serves one thread at a time. */
public class Canvas {
    private final long mNativeCanvas;
    private final int width;
    private final int height;

    public Canvas(Bitmap bitmap) {
        bitmap.requirePixels();
        long handle = nativeCreate(bitmap);
        if (handle == 0) {
            throw new OutOfMemoryError("There is no room for a canvas.");
        }
        mNativeCanvas = handle;
        width = bitmap.getWidth();
        height = bitmap.getHeight();
        Bitmap.CLEANER.register(this, () -> nativeDestroy(handle));
    }

    public int getWidth() {
        return width;
    }

    public int getHeight() {
        return height;
    }

    /** Blends a colour, 0xAARRGGBB, over the whole bitmap. */
    public void drawColor(int color) {
        if (!nativeDrawColor(color)) {
            throw new OutOfMemoryError("There is no room to draw.");
        }
    }

    private static native long nativeCreate(Bitmap bitmap);

    private static native void nativeDestroy(long handle);

    private native boolean nativeDrawColor(int color);
}
