package com.quillby.desktop;

import com.quillby.jni.Java2CFacade;
import java.awt.Graphics;
import java.awt.Rectangle;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;

/** An int array that the engine draws into, and the image that shows it in a window. */
final class Picture {
    private final int[] pixels;
    private final BufferedImage image;

    Picture(int width, int height) {
        pixels = new int[width * height];
        image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB_PRE);
    }

    void becomeTarget() {
        Java2CFacade.initCanvas(pixels, image.getWidth() * Integer.BYTES, image.getWidth(), image.getHeight());
    }

    /** Paints what lies inside the clip. */
    void paint(Graphics graphics) {
        int width = image.getWidth();
        Rectangle area = graphics.getClipBounds().intersection(new Rectangle(width, image.getHeight()));
        int[] shown = ((DataBufferInt) image.getRaster().getDataBuffer()).getData();
        Java2CFacade.lockImage();
        try {
            for (int y = area.y; y < area.y + area.height; y++) {
                for (int i = y * width + area.x, end = i + area.width; i < end; i++) shown[i] = argbOf(pixels[i]);
            }
        } finally {
            Java2CFacade.unlockImage();
        }
        graphics.drawImage(image, 0, 0, null);
    }

    /** R, G, B, A in memory is 0xAABBGGRR in an int. */
    private static int argbOf(int pixel) {
        return Integer.rotateRight(Integer.reverseBytes(pixel), Byte.SIZE);
    }
}
