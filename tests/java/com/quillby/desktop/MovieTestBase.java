package com.quillby.desktop;

import static java.nio.charset.StandardCharsets.UTF_8;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.quillby.jni.Java2CFacade;
import com.quillby.xml.protocol.action.ActionArray;
import com.quillby.xml.protocol.action.BooleanAction;
import com.quillby.xml.protocol.action.DDAction;
import com.quillby.xml.protocol.action.DoubleAction;
import com.quillby.xml.protocol.action.IntegerAction;
import com.quillby.xml.protocol.action.NullAction;
import com.quillby.xml.protocol.action.ParcelDDAction;
import com.quillby.xml.protocol.action.StringAction;
import com.quillby.xml.protocol.action.UndefineAction;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.Semaphore;
import java.util.concurrent.TimeUnit;
import java.util.function.BooleanSupplier;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.io.TempDir;

/** Plays remote.swf, which make_test_movies.cpp describes, from a folder of its own into an int array. */
abstract class MovieTestBase implements View {
    static final int PATIENCE_SECONDS = 30;
    static final int SIZE = 100;
    /** As the int array has them. */
    static final int RED = 0xFF0000FF;
    static final int GREEN = 0xFF00FF00;
    /** As an argument of {@link #call}: a function whose calls {@link #heard} answers. */
    static final String LISTENER = "<listener>";
    static final UndefineAction UNDEFINED = new UndefineAction();
    static final Path MOVIES = Path.of(System.getProperty("quillby.movies"));

    final ObservedFacade facade = ObservedFacade.INSTANCE;
    final Semaphore endings = new Semaphore(0);
    private final Semaphore frames = new Semaphore(0);
    private final ByteArrayOutputStream printed = new ByteArrayOutputStream();

    /** The movie's folder lies in it. */
    @TempDir Path outside;
    Path folder;
    Playback playback;
    int[] pixels;

    @BeforeEach
    void playRemote() throws Exception {
        folder = Files.createDirectory(outside.resolve("movie")).toRealPath();
        for (String name : List.of("remote.swf", "green.swf")) Files.copy(MOVIES.resolve(name), folder.resolve(name));
        play(folder.resolve("remote.swf"));
        facade.next("started");
    }

    @AfterEach
    void destroyEngine() {
        playback.close();
        assertEquals(0, playback.drawLoop().join());
    }

    void play(Path movie) throws IOException {
        facade.reset();
        playback = new Playback(MovieFile.open(movie), this, dialogs(), new SilentOutput());
        playback.start();
    }

    Dialogs dialogs() {
        return new PrintedDialogs(new PrintStream(printed, true, UTF_8));
    }

    List<String> printedLines() {
        return printed.toString(UTF_8).lines().toList();
    }

    @Override
    public void attach(int width, int height) {
        pixels = new int[width * height];
        Java2CFacade.initCanvas(pixels, width * Integer.BYTES, width, height);
    }

    @Override
    public void frameDrawn(int left, int top, int right, int bottom) {
        frames.release();
    }

    @Override
    public void movieEnded() {
        endings.release();
    }

    /** Waits for a frame after which the condition holds. It is asked under the image lock. */
    void awaitPicture(BooleanSupplier condition) throws InterruptedException {
        while (true) {
            Java2CFacade.lockImage();
            try {
                if (condition.getAsBoolean())
                    return;
            } finally {
                Java2CFacade.unlockImage();
            }
            assertTrue(frames.tryAcquire(PATIENCE_SECONDS, TimeUnit.SECONDS), "no frame showed it");
        }
    }

    void awaitPixel(int x, int y, int pixel) throws InterruptedException {
        awaitPicture(() -> pixels[y * SIZE + x] == pixel);
    }

    static void tap(int x, int y) {
        assertTrue(Java2CFacade.onTouchEvent(Java2CFacade.TOUCH_DOWN, x, y));
        assertTrue(Java2CFacade.onTouchEvent(Java2CFacade.TOUCH_UP, x, y));
    }

    static void command(String name, Object... arguments) {
        Java2CFacade.callback(name, values(arguments).toArray(new DDAction[0]));
    }

    /** Has the script call a global function, and answers the result. */
    DDAction call(String function, Object... arguments) throws InterruptedException {
        command("invoke", function, array(arguments));
        return facade.next("result").get(0);
    }

    /** The arguments of the next call of a listener. */
    List<DDAction> heard() throws InterruptedException {
        List<DDAction> arguments = new ArrayList<>(facade.next("heard"));
        arguments.removeIf(UNDEFINED::equals);
        return arguments;
    }

    static ParcelDDAction value(Object plain) {
        if (plain == null)
            return new NullAction();
        if (plain instanceof String text)
            return new StringAction(text);
        if (plain instanceof Integer number)
            return new IntegerAction(number);
        if (plain instanceof Double number)
            return new DoubleAction(number);
        if (plain instanceof Boolean truth)
            return new BooleanAction(truth);
        return (ParcelDDAction) plain;
    }

    static List<ParcelDDAction> values(Object... plain) {
        return Arrays.stream(plain).map(MovieTestBase::value).toList();
    }

    static ActionArray array(Object... plain) {
        ActionArray array = new ActionArray();
        values(plain).forEach(array::add);
        return array;
    }
}
