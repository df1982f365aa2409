package com.quillby.jni;

import android.graphics.Canvas;
import com.quillby.desktop.Dialogs;
import com.quillby.desktop.Playback;
import com.quillby.xml.protocol.action.DDAction;
import com.quillby.xml.protocol.action.NullAction;
import java.io.IOException;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * Everything that the engine asks of its host. The engine finds these methods by name and signature, so their spelling
 * is fixed, and calls them on any of its threads. To the engine an exception means that the call failed.
 */
public class C2JavaFacade {
    private static final int ALERT_WITH_CANCEL = 0;
    private static final int BUTTON_CANCEL = 0;
    private static final int ORIENTATION_PORTRAIT = 1;
    private static final int FULL_BATTERY = 100;

    private static volatile C2JavaFacade instance = new C2JavaFacade();

    private final Map<String, String> values = new ConcurrentHashMap<>();
    private final Map<String, String> definedKeys = new ConcurrentHashMap<>();
    private volatile Playback playback;

    protected C2JavaFacade() {}

    public static C2JavaFacade getInstance() {
        return instance;
    }

    /** The library asks for the instance once, as it loads, so a substitute must come before the first native. */
    protected static void substitute(C2JavaFacade facade) {
        instance = facade;
    }

    /** Says whose folder, view and sound the calls are about from now on. */
    public void serve(Playback current) {
        playback = current;
    }

    // Files and transfers. All stay below the movie's folder.

    public byte[] readFile(String path) throws IOException {
        return playback.folder().read(path);
    }

    public void writeFile(String path, byte[] bytes) throws IOException {
        playback.folder().write(path, bytes);
    }

    public boolean existFile(String path) {
        return playback.folder().has(path);
    }

    /** Scripts append names to it as they are. */
    public String getRootPath() {
        return playback.folder().root() + "/";
    }

    public String getReleasePath() {
        return getRootPath();
    }

    public String getFullPath(String name) throws IOException {
        return playback.folder().resolve(name).toString();
    }

    public String getFilePathByName(String name, String screen) throws IOException {
        return getFullPath(name);
    }

    public void downloadFile(String url, String path) {
        playback.transfers().download(url, path);
    }

    public void cancelDownload(String path) {
        playback.transfers().cancel(path);
    }

    public void uploadFile(String id, String url, String path) {
        playback.transfers().upload(id, url, path);
    }

    // The picture.

    public void drawNow(int left, int top, int right, int bottom) {
        playback.view().frameDrawn(left, top, right, bottom);
    }

    public void animationPlayComplete() {
        playback.view().movieEnded();
    }

    public void animationPlayOnce() {}
    public void animationPlayStep() {}
    public void animationPlayResume() {}
    public void animationPlayError(int code) {}
    public void setPosition(int x, int y) {}

    public boolean isForegroud() {
        return true;
    }

    /** There is no surface to lock: frames go into an image. */
    public Canvas lockCanvas() {
        return null;
    }

    public Canvas lockCanvas(int left, int top, int right, int bottom) {
        return null;
    }

    public void unlockCanvasAndPost(Canvas canvas) {}

    // The sound, which is always 16-bit PCM.

    public void openSoundPlayer(int format, int sampleBits, int rate, boolean stereo) {
        playback.sound().open(rate, stereo ? 2 : 1);
    }

    /** Without an array the samples are those at the start of the cache. */
    public int playSound(byte[] samples, int length) {
        playback.sound().play(samples != null ? samples : playback.soundCache(), length);
        return length;
    }

    public void stopPlaySound(boolean playOut) {
        if (!playOut)
            playback.sound().discard();
    }

    public void pausePlaySound() {
        playback.sound().discard();
    }

    // Toasts and dialogs.

    public void showToast(String text, int position, int milliseconds, String extra) {
        dialogs().toast(text, milliseconds);
    }

    public void showToastInLiveWallpaper(String text, int position, int milliseconds, String extra) {
        dialogs().toast(text, milliseconds);
    }

    public boolean showAlertDialog(int type, String text) {
        return dialogs().alert(text, type == ALERT_WITH_CANCEL);
    }

    public String showEditDialog(String title, int maxLength) {
        String answer = dialogs().ask(title);
        if (answer == null || maxLength <= 0 || answer.codePointCount(0, answer.length()) <= maxLength)
            return answer;
        return answer.substring(0, answer.offsetByCodePoints(0, maxLength));
    }

    /** Vertical bars separate the items. */
    public String showListQueryDialog(String title, String items) {
        List<String> choices = List.of(items.split("\\|"));
        int chosen = dialogs().choose(title, choices, 0);
        return chosen < 0 ? null : choices.get(chosen);
    }

    public int showListQueryDialog(String[] items, int selected) {
        return dialogs().choose("", List.of(items), selected);
    }

    public boolean showWaitingDialog(boolean cancelable, int style, String text) {
        dialogs().startWaiting(text, cancelable, () -> {});
        return true;
    }

    public boolean showProgressDialog(boolean cancelable, int style, String text) {
        return showWaitingDialog(cancelable, style, text);
    }

    public boolean showWaitingDialogAsync(boolean cancelable, int style, String text, String key) {
        dialogs().startWaiting(text, cancelable, () -> Java2CFacade.onMessgeBoxResponse(key, BUTTON_CANCEL));
        return true;
    }

    public boolean showProgressDialogAsync(boolean cancelable, int style, String text, String key) {
        return showWaitingDialogAsync(cancelable, style, text, key);
    }

    public void setProgressNum(int percent) {
        dialogs().showProgress(percent);
    }

    public void stopWaitingDialog() {
        dialogs().stopWaiting();
    }

    private Dialogs dialogs() {
        return playback.dialogs();
    }

    // Settings last as long as the process.

    public String getValueByKey(String key) {
        return values.get(key);
    }

    public void setValueByKey(String key, String value) {
        values.put(key, value);
    }

    public String getDefinedKey(String key) {
        return definedKeys.get(key);
    }

    public void setDefinedKey(String key, String value) {
        definedKeys.put(key, value);
    }

    // There are no translations, so every text is its own key.

    public String getI18nMessage(String key) {
        return key;
    }

    public String getI18nKey(String key, String[] names, String[] replacements) {
        return key;
    }

    public int getI18NLanguage() {
        return 0;
    }

    // There is no account and no service behind this host.

    public DDAction calljavaService(String name, DDAction argument) {
        return new NullAction();
    }

    public void calljavaService(String name, DDAction argument, String callback) {
        Java2CFacade.callback(callback, new DDAction[] {calljavaService(name, argument)});
    }

    public String getUserProperty(String name) {
        return null;
    }

    public String getCipherKeyByName(String name, String screen) {
        return null;
    }

    public String getSrvHost() {
        return null;
    }

    public int isDependenceResourceVersion() {
        return 0;
    }

    public void sendPacket(String a, String b, String c, String d, String e, String f) {}
    public void appendUA(String kind, String name, String value) {}
    public void appendUA(int kind, String name, String value) {}

    // What only a phone can do gets a neutral answer.

    public int getCurrentOrientation() {
        return ORIENTATION_PORTRAIT;
    }

    public int getCurrentBatteryLevel() {
        return FULL_BATTERY;
    }

    public boolean setWallPaperFromFlash(String path) {
        return false;
    }

    public String getCurrentWallpaper() {
        return null;
    }

    public String getCurrentLiveWallpaperName() {
        return null;
    }

    public int isWallpaperInPreviewMode() {
        return 0;
    }

    public int isCurrentLauncherSupportSlideWallpaper() {
        return 0;
    }

    public int isLiveWallpaperSupported() {
        return 0;
    }

    public boolean isQuillbyLiveWallpaperShownNow() {
        return false;
    }

    public int liveWallpaperCanSafelyStartDesktopPet() {
        return 0;
    }

    public void showLiveWallpaperPicker() {}
    public void liveWallpaperInvokeMainProcess(String message) {}
    public void mainProcessInvokeLiveWallpaper(String message) {}
    public void liveWallpaperStartQuillbyActivity(String activity, String argument) {}
    public void closeQuillbyActivity() {}
    public void performActionOfClickHomeButton() {}
    public void startApp(int kind, String name, String argument) {}
    public void doNoticesFunction(String kind, String content) {}
    public void letLightOn() {}
    public void startAlarmTimer(int id, int kind, int time) {}
    public void stopAlarmTimer(int id) {}
}
