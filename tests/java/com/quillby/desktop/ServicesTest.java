package com.quillby.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.quillby.jni.Java2CFacade;
import com.quillby.xml.protocol.action.ActionMap;
import java.nio.file.Files;
import java.util.List;
import org.junit.jupiter.api.Test;

/** What scripts ask of the desktop's facade, and what the host tells them. */
class ServicesTest extends MovieTestBase {
    @Test
    void scriptsGetTheFacadesAnswers() throws Exception {
        call("setValueByKey", "colour", "grün");
        assertEquals(value("grün"), call("getValueByKey", "colour"));
        assertEquals(UNDEFINED, call("getValueByKey", "size"));
        call("setDefinedKey", "colour", "brown", 1);
        assertEquals(value("brown"), call("getDefinedKey", "colour", 1));
        assertEquals(value("hello"), call("getI18nKey", "hello", "name", "Quillby"));
        assertEquals(value(100), call("getCurrentBatteryLevel"));
        assertEquals(value(folder + "/skin"), call("getPath", "skin"));
        assertEquals(UNDEFINED, call("getPath", "../skin"));

        facade.answer("weather", value("rain"));
        call("toLazyLoad", "weather", new ActionMap(), LISTENER);
        assertEquals(values("rain"), heard());
    }

    @Test
    void withoutAWindowDialogsArePrintedAndDismissed() throws Exception {
        call("showToast", "Good\u001B[2Jmorning");
        assertEquals(value(0), call("showDialog", "Sure?", "1"));
        assertEquals(value(null), call("popInputDialog", "Name", "", 20));
        assertEquals(value("-1"), call("popListQueryDialog", "Food", "apple|snail"));

        assertEquals(List.of("toast: Good [2Jmorning", "alert: Sure?", "question: Name", "choice: Food [apple, snail]"),
                printedLines());
    }

    @Test
    void aScriptWritesOnlyBelowItsFolder() throws Exception {
        command("write", "notes/today.txt");
        assertEquals(values(true), facade.next("result"));
        assertEquals("written", Files.readString(folder.resolve("notes/today.txt")));

        command("write", "../escaped.txt");
        assertEquals(values(false), facade.next("result"));
        assertFalse(Files.exists(outside.resolve("escaped.txt")));
    }

    @Test
    void packetsPhoneEventsAndWallpaperMessagesReachTheirCallbacks() throws Exception {
        call("registerPetSetUIEventHandler", 0, LISTENER);
        Java2CFacade.onReceivePacket("head", null, 7);
        assertEquals(values(44, "head", "", 7), heard());

        call("registerPhoneEventHandler", 0, LISTENER, 0, 0);
        Java2CFacade.handlePhoneStateEvent(new int[] {1, 2, 3, 4});
        assertEquals(values(1, 2, 3), heard());
        Java2CFacade.ipcLiveWallpaperInvokeMainProcess("from the wallpaper");
        assertEquals(values(39, "from the wallpaper"), heard());

        call("registerLiveWallpaperEventHandler", 0, LISTENER, 0, 0);
        Java2CFacade.ipcMainProcessInvokeLiveWallpaper("reloadCurrentPath");
        Java2CFacade.ipcMainProcessInvokeLiveWallpaper("to the wallpaper");
        assertEquals(values(40, "to the wallpaper"), heard());
    }

    @Test
    void everyEleventhSensorSampleReachesTheListener() throws Exception {
        command("listenToSensor", "AccelerometerXYZAxisData");
        assertEquals(values(0), facade.next("result"));
        for (int sample = 1; sample <= 22; sample++) Java2CFacade.onSensorChanged(3, new float[] {1.7f, -2.2f, sample});

        assertEquals(values(-1, -2, 11), heard());
        assertEquals(values(-1, -2, 22), heard());
        assertTrue(facade.reportsTo("heard").isEmpty());
    }
}
