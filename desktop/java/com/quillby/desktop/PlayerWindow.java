package com.quillby.desktop;

import com.quillby.jni.Java2CFacade;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.GradientPaint;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.event.ComponentAdapter;
import java.awt.event.ComponentEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.util.Optional;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import javax.swing.JComponent;
import javax.swing.JFrame;
import javax.swing.SwingUtilities;

/**
 * A window that shows a movie over a plain wallpaper. The event thread calls only natives that never wait for a script,
 * since a script may be waiting for a dialog. What has to wait is left to the thread in {@link #serveUntilClosed}.
 */
final class PlayerWindow implements View {
    private static final Color SKY = new Color(0xD5ECF7);
    private static final Color GROUND = new Color(0xFBF3E4);

    private final JFrame frame;
    private final JComponent stage;
    private final WindowDialogs dialogs;
    /** New sizes, and an empty one for the end. */
    private final BlockingQueue<Optional<Dimension>> requests = new LinkedBlockingQueue<>();
    private Dimension size;
    private volatile Picture target;
    /** It follows the target by a frame, so that a resize shows no blank picture. */
    private volatile Picture shown;

    /** On the event thread. The window appears once there is a movie. */
    PlayerWindow(MovieFile movie) {
        frame = new JFrame(movie.path().getFileName() + " - Quillby");
        dialogs = new WindowDialogs(frame);
        stage = new JComponent() {
            @Override
            protected void paintComponent(Graphics graphics) {
                paintStage((Graphics2D) graphics);
            }
        };
        stage.setOpaque(true);
        stage.setPreferredSize(new Dimension(movie.width(), movie.height()));
        frame.setContentPane(stage);
        frame.pack();
        frame.setLocationRelativeTo(null);
        listen();
    }

    private void listen() {
        MouseInput mouse = new MouseInput();
        stage.addMouseListener(mouse);
        stage.addMouseMotionListener(mouse);
        stage.addComponentListener(new ComponentAdapter() {
            @Override
            public void componentResized(ComponentEvent event) {
                requests.add(Optional.of(stage.getSize()));
            }
        });

        KeyInput keys = new KeyInput();
        stage.setFocusTraversalKeysEnabled(false);
        stage.addKeyListener(keys);
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowActivated(WindowEvent event) {
                stage.requestFocusInWindow();
            }

            @Override
            public void windowDeactivated(WindowEvent event) {
                keys.releaseAll();
            }

            @Override
            public void windowClosing(WindowEvent event) {
                movieEnded();
            }
        });
    }

    Dialogs dialogs() {
        return dialogs;
    }

    /** Passes the window's sizes on to the engine until the user closes it or the movie ends. */
    void serveUntilClosed() throws InterruptedException {
        for (Optional<Dimension> request; (request = requests.take()).isPresent();) {
            Dimension wanted = request.get();
            boolean overtaken = !requests.isEmpty();
            if (overtaken || wanted.equals(size) || wanted.width <= 0 || wanted.height <= 0)
                continue;
            Playback.setScreenSize(wanted.width, wanted.height);
            Java2CFacade.sizeChanged(0, 0, wanted.width, wanted.height, Java2CFacade.SCALE_TO_FIT);
            retarget(wanted);
        }
    }

    @Override
    public void attach(int width, int height) {
        retarget(new Dimension(width, height));
        SwingUtilities.invokeLater(() -> frame.setVisible(true));
    }

    private void retarget(Dimension newSize) {
        Picture picture = new Picture(newSize.width, newSize.height);
        picture.becomeTarget();
        size = newSize;
        target = picture;
        Java2CFacade.nSetDrawView(this, true);
    }

    @Override
    public void frameDrawn(int left, int top, int right, int bottom) {
        // Or the engine would go on adding to this rectangle.
        Java2CFacade.nDraw(null, 0, 0);
        if ((left | top | right | bottom) == 0) {
            shown = target;
            stage.repaint();
        } else {
            // The right and the bottom edge are rounded down.
            stage.repaint(left, top, right - left + 1, bottom - top + 1);
        }
    }

    @Override
    public void movieEnded() {
        dialogs.close();
        requests.add(Optional.empty());
    }

    private void paintStage(Graphics2D graphics) {
        graphics.setPaint(new GradientPaint(0, 0, SKY, 0, stage.getHeight(), GROUND));
        graphics.fill(graphics.getClipBounds());
        Picture picture = shown;
        if (picture != null)
            picture.paint(graphics);
    }
}
