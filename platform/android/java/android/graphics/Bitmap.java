package android.graphics;

import java.lang.ref.Cleaner;
import java.util.Objects;

/** Pixels in native memory, which the engine can draw into. Colours are 0xAARRGGBB and not premultiplied. */
public final class Bitmap {
    public enum Config { ARGB_8888 }

    static final Cleaner CLEANER = Cleaner.create();

    static {
        System.loadLibrary("QuillbyAndroid");
    }

    private final long mNativeBitmap;
    private final int width;
    private final int height;
    private volatile boolean recycled;

    private Bitmap(long handle, int width, int height) {
        mNativeBitmap = handle;
        this.width = width;
        this.height = height;
        CLEANER.register(this, () -> nativeDestroy(handle));
    }

    /** A transparent bitmap. */
    public static Bitmap createBitmap(int width, int height, Config config) {
        Objects.requireNonNull(config);
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException("The width and the height must be above 0.");
        }
        long handle = nativeCreate(width, height);
        if (handle == 0) {
            throw new OutOfMemoryError("There is no room for a bitmap of " + width + " x " + height + ".");
        }
        return new Bitmap(handle, width, height);
    }

    public int getWidth() {
        return width;
    }

    public int getHeight() {
        return height;
    }

    public int getPixel(int x, int y) {
        int[] color = new int[1];
        getPixels(color, 0, 1, x, y, 1, 1);
        return color[0];
    }

    /** Copies a rectangle of colours to {@code offset}, each row {@code stride} elements after the one before. */
    public void getPixels(int[] colors, int offset, int stride, int x, int y, int columns, int rows) {
        requirePixels();
        Objects.checkFromIndexSize(x, columns, width);
        Objects.checkFromIndexSize(y, rows, height);
        for (int row = 0; row < rows; row++) {
            long start = Objects.checkFromIndexSize(offset + (long) row * stride, columns, colors.length);
            nativeGetRow(colors, (int) start, x, y + row, columns);
        }
    }

    public void eraseColor(int color) {
        requirePixels();
        nativeErase(color);
    }

    /** Lets go of the pixels. They are freed once no canvas and no engine draws into them. */
    public void recycle() {
        recycled = true;
        nativeRecycle();
    }

    public boolean isRecycled() {
        return recycled;
    }

    void requirePixels() {
        if (recycled) {
            throw new IllegalStateException("The bitmap has been recycled.");
        }
    }

    private static native long nativeCreate(int width, int height);

    private static native void nativeDestroy(long handle);

    private native void nativeRecycle();

    private native void nativeErase(int color);

    private native void nativeGetRow(int[] colors, int offset, int x, int y, int columns);
}
