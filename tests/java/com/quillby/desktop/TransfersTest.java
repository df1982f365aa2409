package com.quillby.desktop;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.quillby.xml.protocol.action.DDAction;
import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Random;
import java.util.Set;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.Executors;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Scripts download from and upload to a server on the loopback interface. */
class TransfersTest extends MovieTestBase {
    private static final int HALF = 100_000;
    private static final int WHOLE = 2 * HALF;
    private static final Set<String> MOVIE_FILES = Set.of("remote.swf", "green.swf");

    private final byte[] content = new byte[WHOLE];
    private final List<byte[]> uploads = new CopyOnWriteArrayList<>();
    /** "/halves" waits for it after its first half, and breaks off if it is false. */
    private final CompletableFuture<Boolean> goOn = new CompletableFuture<>();
    private HttpServer server;

    @BeforeEach
    void startServer() throws IOException {
        new Random(1).nextBytes(content);
        server = HttpServer.create(new InetSocketAddress(InetAddress.getByName("127.0.0.1"), 0), 0);
        server.setExecutor(Executors.newCachedThreadPool());
        server.createContext("/halves", exchange -> {
            exchange.sendResponseHeaders(200, WHOLE);
            exchange.getResponseBody().write(content, 0, HALF);
            exchange.getResponseBody().flush();
            if (!goOn.join())
                throw new IOException("broken off");
            exchange.getResponseBody().write(content, HALF, HALF);
            exchange.close();
        });
        server.createContext("/green", exchange -> send(exchange, Files.readAllBytes(MOVIES.resolve("green.swf"))));
        server.createContext("/inbox", exchange -> {
            uploads.add(exchange.getRequestBody().readAllBytes());
            send(exchange, new byte[1]);
        });
        server.start();
    }

    @AfterEach
    void stopServer() {
        goOn.complete(false);
        server.stop(0);
    }

    private static void send(HttpExchange exchange, byte[] body) throws IOException {
        exchange.sendResponseHeaders(200, body.length);
        exchange.getResponseBody().write(body);
        exchange.close();
    }

    private String url(String path) {
        return "http://127.0.0.1:" + server.getAddress().getPort() + path;
    }

    private void awaitReport(Object... wanted) throws InterruptedException {
        for (List<DDAction> report; !(report = heard()).equals(values(wanted));) {
            assertEquals(value(0), report.get(2), "it failed");
        }
    }

    private DDAction downloadFirstHalf(String path) throws InterruptedException {
        DDAction id = call("downloadFile", url("/halves"), path, WHOLE, LISTENER);
        awaitReport(WHOLE, HALF, 0);
        return id;
    }

    private Set<String> filesInFolder() throws IOException {
        try (Stream<Path> files = Files.list(folder)) {
            return files.map(file -> file.getFileName().toString()).collect(Collectors.toSet());
        }
    }

    @Test
    void aDownloadReportsItsProgressAndAppearsOnlyWhenComplete() throws Exception {
        DDAction id = downloadFirstHalf("data/file.bin");
        assertFalse(Files.exists(folder.resolve("data/file.bin")));
        assertEquals(value(false), call("downloadDone", id));

        goOn.complete(true);
        // The last piece and the end are reported alike.
        awaitReport(WHOLE, WHOLE, 0);
        assertEquals(values(WHOLE, WHOLE, 0), heard());
        assertEquals(value(true), call("downloadDone", id));
        assertArrayEquals(content, Files.readAllBytes(folder.resolve("data/file.bin")));
    }

    @Test
    void aFailedDownloadReportsItsCodeAndLeavesTheOldFile() throws Exception {
        call("downloadFile", url("/absent"), "green.swf", 0, LISTENER);
        assertEquals(values(null, null, 404), heard());
        call("downloadFile", "file:///etc/hostname", "green.swf", 0, LISTENER);
        assertEquals(values(null, null, Transfers.NO_ANSWER), heard());
        downloadFirstHalf("green.swf");
        goOn.complete(false);
        assertEquals(values(null, null, Transfers.NO_ANSWER), heard());

        assertEquals(-1, Files.mismatch(MOVIES.resolve("green.swf"), folder.resolve("green.swf")));
        assertEquals(MOVIE_FILES, filesInFolder());
    }

    @Test
    void aScriptHearsNoMoreOfADownloadThatItCancelled() throws Exception {
        call("cancelDownload", downloadFirstHalf("file.bin"));

        // The host still runs the first. A second to the same path takes its place.
        int size = (int) Files.size(MOVIES.resolve("green.swf"));
        call("downloadFile", url("/green"), "file.bin", size, LISTENER);
        goOn.complete(true);
        awaitReport(size, size, 0);
        assertEquals(values(size, size, 0), heard());
        playback.transfers().close();

        call("getDomain");
        assertTrue(facade.reportsTo("heard").isEmpty());
        assertEquals(size, Files.size(folder.resolve("file.bin")));
    }

    @Test
    void aDownloadThatTheHostCancelsLeavesNothing() throws Exception {
        downloadFirstHalf("file.bin");
        facade.cancelDownload(folder + "/file.bin");
        playback.transfers().close();

        assertEquals(MOVIE_FILES, filesInFolder());
        call("getDomain");
        assertTrue(facade.reportsTo("heard").isEmpty());
    }

    @Test
    void aMovieThatIsAbsentIsDownloadedIntoItsClip() throws Exception {
        command("loadIntoBox", "later.swf", url("/green"));
        awaitPixel(50, 50, GREEN);
    }

    @Test
    void anUploadPostsTheFile() throws Exception {
        Files.write(folder.resolve("file.bin"), content);
        call("uploadFile", url("/inbox"), "file.bin", LISTENER);
        assertEquals(values(WHOLE, WHOLE, 0), heard());
        assertArrayEquals(content, uploads.get(0));

        call("uploadFile", url("/absent"), "green.swf", LISTENER);
        assertEquals(values(0, 0, 404), heard());
    }

    @Test
    void noTransferReachesOutsideTheFolder() throws Exception {
        Path secret = Files.writeString(outside.resolve("secret"), "secret");
        Files.createSymbolicLink(folder.resolve("link"), outside);
        for (String path : List.of("../secret", secret.toString(), "link/secret")) {
            call("uploadFile", url("/inbox"), path, LISTENER);
            assertEquals(values(0, 0, Transfers.NO_ANSWER), heard(), path);
            assertEquals(value(null), call("downloadFile", url("/green"), path, 0, LISTENER), path);
        }
        assertEquals(List.of(), uploads);
        assertEquals("secret", Files.readString(secret));
    }
}
