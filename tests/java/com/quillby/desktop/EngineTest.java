package com.quillby.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import android.graphics.Bitmap;
import android.graphics.Canvas;
import android.view.KeyEvent;
import com.quillby.jni.Java2CFacade;
import com.quillby.xml.protocol.action.ActionMap;
import com.quillby.xml.protocol.action.LongAction;
import java.awt.image.BufferedImage;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.TimeUnit;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.Test;

/** Drawing, input, values and the engine's life. */
class EngineTest extends MovieTestBase {
    private static final int RED_COLOR = 0xFFFF0000;
    private static final int HALF_BLUE_COLOR = 0x800000FF;

    private static Bitmap newBitmap() {
        return Bitmap.createBitmap(SIZE, SIZE, Bitmap.Config.ARGB_8888);
    }

    @Test
    void anIntArrayGetsPremultipliedRowsAtItsStride() throws Exception {
        final int stride = SIZE + 7;
        int[] padded = new int[stride * SIZE];
        padded[SIZE] = 42;
        Java2CFacade.initCanvas(padded, stride * Integer.BYTES, SIZE, SIZE);

        awaitPicture(() -> padded[20 * stride + 20] == RED);
        assertEquals(0x80800000, padded[70 * stride + 20]);
        assertEquals(0, padded[20 * stride + 40]);
        assertEquals(42, padded[SIZE]);
    }

    @Test
    void aBitmapIsDrawnInto() throws Exception {
        Bitmap bitmap = newBitmap();
        Java2CFacade.initCanvas1(bitmap);

        awaitPicture(() -> bitmap.getPixel(20, 20) == RED_COLOR);
        assertEquals(HALF_BLUE_COLOR, bitmap.getPixel(20, 70));
    }

    @Test
    void theEnginesOwnImageIsPaintedOnACanvas() throws Exception {
        Bitmap bitmap = newBitmap();
        Canvas canvas = new Canvas(bitmap);
        Java2CFacade.initCanvas2(SIZE, SIZE);

        awaitPicture(() -> {
            Java2CFacade.nDraw(canvas, 50, 5);
            return bitmap.getPixel(70, 25) == RED_COLOR;
        });
        assertEquals(HALF_BLUE_COLOR, bitmap.getPixel(70, 75));
        assertEquals(0, bitmap.getPixel(20, 20));
    }

    @Test
    void capturesAreWrittenFromAnArrayAndFromABitmap() throws Exception {
        Path file = outside.resolve("capture");
        awaitPixel(20, 20, RED);
        assertTrue(Java2CFacade.screenCapture(file.toString(), "png", 0, 0));
        BufferedImage whole = ImageIO.read(file.toFile());
        assertEquals(List.of(SIZE, RED_COLOR, HALF_BLUE_COLOR),
                List.of(whole.getWidth(), whole.getRGB(20, 20), whole.getRGB(20, 70)));

        Bitmap bitmap = newBitmap();
        Java2CFacade.initCanvas1(bitmap);
        awaitPicture(() -> bitmap.getPixel(20, 20) == RED_COLOR);
        assertTrue(Java2CFacade.screenCapture(file.toString(), "png", 50, 200));
        BufferedImage scaled = ImageIO.read(file.toFile());
        assertEquals(
                List.of(50, 200, RED_COLOR), List.of(scaled.getWidth(), scaled.getHeight(), scaled.getRGB(10, 40)));

        assertFalse(Java2CFacade.screenCapture(outside.resolve("no/such/folder").toString(), "png", 0, 0));
    }

    @Test
    void aTouchGoesToTheScriptThenTheHostAndItsAnswerIsDrawn() throws Exception {
        awaitPixel(20, 20, RED);
        facade.answer("pressed", value(60));
        tap(20, 20);

        facade.next("pressed");
        awaitPixel(70, 20, RED);
        assertEquals(0, pixels[20 * SIZE + 20]);
    }

    @Test
    void keysGesturesAndSizesReachScripts() throws Exception {
        assertTrue(Java2CFacade.onKeyDown(37, new KeyEvent(KeyEvent.ACTION_DOWN, 37)));
        assertTrue(Java2CFacade.onKeyUp(37, new KeyEvent(KeyEvent.ACTION_UP, 37)));
        assertEquals(values(37), facade.next("key"));

        call("registerSizeChangedEventHandler", LISTENER);
        assertEquals(values(101, 101, 0, 0), heard());
        Java2CFacade.sizeChanged(0, 0, 300, 200, Java2CFacade.SCALE_TO_FIT);
        assertEquals(values(151, 101, 0, 0), heard());

        assertFalse(Java2CFacade.onDown(1, 2));
        call("registerGestureHandler", LISTENER, 0);
        assertTrue(Java2CFacade.onFling(2, 4, 6, 8, 10, 13));
        assertEquals(values("fling", 1.0, 2.0, 3.0, 4.0, 5.0, 6.5), heard());
    }

    @Test
    void everyValueClassGoesToAScriptAndComesBack() throws Exception {
        ActionMap map = new ActionMap();
        map.put("nothing", value(null));
        map.put("list", array(1, array("deep"), true));
        Object[][] cases = {
                {"string", "Grüße, 刺猬 🦔"},
                {"string", ""},
                {"number_int", Integer.MIN_VALUE},
                {"number_long", new LongAction(1L << 40 | 1)},
                {"number_double", -0.125},
                {"boolean", false},
                {"null", null},
                {"undefined", UNDEFINED},
                {"object", array(1, "a", true)},
                {"object", map},
        };
        for (Object[] typeAndValue : cases) {
            command("inspect", typeAndValue[1]);
            assertEquals(values(typeAndValue), facade.next("result"));
        }
    }

    @Test
    void aVideoPlaysThroughTheMediaLibrary() throws Exception {
        assumeTrue(Files.exists(Path.of(System.getProperty("java.library.path"), "libQuillbyMedia.so")));
        Files.copy(Path.of(System.getProperty("quillby.fixtures"), "long.mp4"), folder.resolve("yellow.mp4"));
        command("loadIntoBox", "yellow.mp4", "");

        final int nearlyYellow = 0xF000F0F0;
        awaitPicture(() -> (pixels[15 * SIZE + 15] & 0xF0F0F0F0) == nearlyYellow);
    }

    @Test
    void aMovieThatIsSetAsideComesBackWithItsPictureAndItsCallbacks() throws Exception {
        awaitPixel(20, 20, RED);
        call("pauseMovie", 0);
        assertTrue(endings.tryAcquire(PATIENCE_SECONDS, TimeUnit.SECONDS));

        assertEquals(0, Java2CFacade.load("green.swf", SIZE, SIZE, 0, 0));
        Java2CFacade.initCanvas(pixels, SIZE * Integer.BYTES, SIZE, SIZE);
        Java2CFacade.doPlay();
        awaitPixel(20, 20, GREEN);

        tap(50, 50);
        awaitPixel(20, 20, RED);
        assertEquals(value(1.0), call("getFlashScaleRate"));
        assertTrue(facade.reportsTo("started").isEmpty(), "it was started anew");
    }

    @Test
    void aDestroyedEngineEndsItsLoopAndANewOneStartsAfresh() throws Exception {
        Java2CFacade.addEnv("mood", "sleepy");
        assertEquals("sleepy", Java2CFacade.getEnv("mood"));

        Java2CFacade.destroyFlashEngine();
        assertEquals(0, playback.drawLoop().get(PATIENCE_SECONDS, TimeUnit.SECONDS));
        playback.close();

        play(folder.resolve("green.swf"));
        awaitPixel(20, 20, GREEN);
        assertNull(Java2CFacade.getEnv("mood"));
    }
}
