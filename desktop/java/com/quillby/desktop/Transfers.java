package com.quillby.desktop;

import com.quillby.jni.Java2CFacade;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpRequest.BodyPublishers;
import java.net.http.HttpResponse;
import java.net.http.HttpResponse.BodyHandlers;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.Map;
import java.util.concurrent.CancellationException;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * Downloads into the movie's folder and uploads from it, over HTTP. Each transfer that is not cancelled ends in one
 * report to the engine. The code of a failure is the server's status, or {@link #NO_ANSWER}.
 */
public final class Transfers implements AutoCloseable {
    /** The address or the file was refused here, or the connection failed. */
    public static final int NO_ANSWER = -1;

    private static final int THREADS = 8;
    private static final int PIECE_BYTES = 64 << 10;
    private static final Duration PATIENCE = Duration.ofSeconds(30);

    /** Made by the first transfer: most movies have none, and a client is slow to start. */
    private static final class Shared {
        static final HttpClient CLIENT = HttpClient.newBuilder()
                                                 .version(HttpClient.Version.HTTP_1_1)
                                                 .followRedirects(HttpClient.Redirect.NORMAL)
                                                 .connectTimeout(PATIENCE)
                                                 .build();
    }

    private final MovieFolder folder;
    private final ExecutorService threads = Executors.newFixedThreadPool(THREADS);
    private final Map<String, Download> downloads = new ConcurrentHashMap<>();

    Transfers(MovieFolder folder) {
        this.folder = folder;
    }

    /** It replaces a download to the same path that is still running. */
    public void download(String url, String path) {
        Download download = new Download(url, path);
        Download replaced = downloads.put(path, download);
        if (replaced != null)
            replaced.cancel();
        threads.execute(download);
    }

    public void cancel(String path) {
        Download download = downloads.remove(path);
        if (download != null)
            download.cancel();
    }

    /** Posts the file as the body of a request. */
    public void upload(String id, String url, String path) {
        threads.execute(() -> {
            try {
                Path file = folder.existingFile(path);
                int size = (int) Math.min(Files.size(file), Integer.MAX_VALUE);
                HttpRequest request = HttpRequest.newBuilder(URI.create(url))
                                              .header("Content-Type", "application/octet-stream")
                                              .POST(BodyPublishers.ofFile(file))
                                              .build();
                int error = errorOf(Shared.CLIENT.send(request, BodyHandlers.discarding()));
                Java2CFacade.flashUploadCallback(id, error == 0 ? size : 0, error);
            } catch (IOException | IllegalArgumentException e) {
                Java2CFacade.flashUploadCallback(id, 0, NO_ANSWER);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        });
    }

    /** Cancels everything, and waits until the unfinished files are gone. */
    @Override
    public void close() {
        downloads.keySet().forEach(this::cancel);
        threads.shutdownNow();
        try {
            threads.awaitTermination(PATIENCE.toSeconds(), TimeUnit.SECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private static int errorOf(HttpResponse<?> response) {
        return response.statusCode() / 100 == 2 ? 0 : response.statusCode();
    }

    private final class Download implements Runnable {
        private final String url;
        private final String path;
        private final CompletableFuture<Void> cancelled = new CompletableFuture<>();

        Download(String url, String path) {
            this.url = url;
            this.path = path;
        }

        void cancel() {
            cancelled.complete(null);
        }

        @Override
        public void run() {
            int error = NO_ANSWER;
            try {
                error = fetch();
            } catch (IOException | ExecutionException | IllegalArgumentException | CancellationException e) {
                // Reported below.
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            if (!downloads.remove(path, this))
                return;
            int state = error == 0 ? Java2CFacade.DOWNLOAD_FINISHED : Java2CFacade.DOWNLOAD_FAILED;
            Java2CFacade.downloadCallback(path, url, state, error, 0);
        }

        private int fetch() throws IOException, ExecutionException, InterruptedException {
            // The server hears nothing of a file that has no place here.
            folder.resolve(path);
            HttpRequest request = HttpRequest.newBuilder(URI.create(url)).timeout(PATIENCE).build();
            var pending = Shared.CLIENT.sendAsync(request, BodyHandlers.ofInputStream());
            cancelled.thenRun(() -> pending.cancel(true));
            HttpResponse<InputStream> response = pending.get();
            try (InputStream body = response.body()) {
                // Only closing it ends a read that waits for the server.
                cancelled.thenRun(() -> abandon(body));
                long total = response.headers().firstValueAsLong("Content-Length").orElse(0);
                if (errorOf(response) == 0)
                    folder.write(path, out -> copy(body, out, total));
            }
            return errorOf(response);
        }

        private void copy(InputStream body, OutputStream out, long total) throws IOException {
            byte[] piece = new byte[PIECE_BYTES];
            long received = 0;
            for (int size; (size = body.read(piece)) > 0 && !cancelled.isDone();) {
                received += size;
                if (received > MovieFolder.MAX_FILE_BYTES)
                    throw new IOException(url + " is too large");
                out.write(piece, 0, size);
                Java2CFacade.downloadCallback(path, url, Java2CFacade.DOWNLOAD_PROGRESS, size, total);
            }
            if (cancelled.isDone())
                throw new CancellationException();
        }

        private static void abandon(InputStream body) {
            try {
                body.close();
            } catch (IOException e) {
                // Nothing more is wanted of it.
            }
        }
    }
}
