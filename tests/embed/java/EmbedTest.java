import java.io.File;
import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import zorvane.AndroidBridge;
import zorvane.ZorvaneException;
import zorvane.ZorvaneModule;

/** A Java host driving the module as an app would: args are the asset folder and a folder of demo files. */
public final class EmbedTest {
    private static int failures = 0;
    private static int passes = 0;

    private static void check(boolean ok, String what) {
        if (ok) {
            ++passes;
        } else {
            ++failures;
            System.out.println("FAILED: " + what);
        }
    }

    /** Records every hand-off with its thread and activity; openMainActivity throws. */
    static final class RecordingHost implements AndroidBridge.Host {
        final List<String> calls = Collections.synchronizedList(new ArrayList<>());
        final List<Thread> threads = Collections.synchronizedList(new ArrayList<>());
        final List<Object> activities = Collections.synchronizedList(new ArrayList<>());

        private void record(String method, Object activity, String text) {
            calls.add(method + " " + text);
            threads.add(Thread.currentThread());
            activities.add(activity);
        }

        public void selectAudio(Object activity, String text) { record("selectAudio", activity, text); }

        public void openImageActivity(Object activity, String text) { record("openImageActivity", activity, text); }

        public void openShareActivity(Object activity, String text) { record("openShareActivity", activity, text); }

        public void openMainActivity(Object activity, String text) {
            record("openMainActivity", activity, text);
            throw new IllegalStateException("the host has no main activity");
        }

        String find(String prefix) {
            synchronized (calls) {
                for (String call : calls) if (call.startsWith(prefix)) return call;
            }
            return null;
        }
    }

    static Map<String, Object> launchKeys(String demo) {
        Map<String, Object> keys = new LinkedHashMap<>();
        keys.put("themeType", "inApp");
        keys.put("profileName", "Anya \uD83C\uDF89");
        keys.put("transitionThemeName", "Lovely Rain");
        keys.put("audioPath", demo + "/demo-song.wav?Demo Beat?");
        keys.put("downloadedImage", demo + "/photo1.png");
        keys.put("width", 720);
        keys.put("height", 1280);
        return keys;
    }

    public static void main(String[] args) throws Exception {
        String assets = args[0];
        String demo = args[1];
        File output = new File(args[2]);
        output.mkdirs();
        RecordingHost host = new RecordingHost();
        AndroidBridge.setHost(host);
        Object activity = new Object();
        List<String> lines = Collections.synchronizedList(new ArrayList<>());

        Map<String, Object> bad = new LinkedHashMap<>();
        bad.put("themeType", "inApp");
        try (ZorvaneModule m = ZorvaneModule.create(activity, bad, assets, output.getPath(), 0, 30, lines::add)) {
            check(m == null, "launch keys without profileName are refused");
        } catch (ZorvaneException e) {
            check(e.code() == 2 && e.getMessage().contains("\"profileName\" is required"), "launch error: " + e);
        }

        Thread loop = Thread.currentThread();
        String video = null;
        try (ZorvaneModule m = ZorvaneModule.create(activity, launchKeys(demo), assets, output.getPath(),
                ZorvaneModule.CLOCK_REALTIME, 30, lines::add)) {
            try (ZorvaneModule second = ZorvaneModule.create(activity, launchKeys(demo), assets, output.getPath(), 0,
                    30, lines::add)) {
                check(second == null, "a second live module is refused");
            } catch (ZorvaneException e) {
                check(e.code() == 3, "second module: " + e);
            }
            int[] format = m.audioFormat();
            float[] sound = new float[format[0] / 30 * format[1] * 2];
            long soundFrames = 0;
            long start = System.nanoTime();
            for (int frame = 0; frame < 30 * 60 && host.find("openShareActivity") == null; ++frame) {
                final int at = frame;
                if (at == 15) {
                    new Thread(() -> m.sendMessage("ImageController", "GetImagesFromAndroid",
                            demo + "/photo1.png?" + demo + "/photo2.png")).start();
                    m.sendMessage("\uD83C\uDF89", "Go", "");
                }
                if (at == 45) new Thread(() -> {
                    m.touch(ZorvaneModule.TOUCH_BEGAN, 660, 1210);
                    m.touch(ZorvaneModule.TOUCH_ENDED, 660, 1210);
                }).start();
                if (at == 75) new Thread(() -> m.sendMessage("SaveUI", "WithWatermark", "")).start();
                m.step();
                soundFrames += m.pullAudio(sound);
                if (at == 40) {
                    ByteBuffer rgba = ByteBuffer.allocateDirect(720 * 1280 * 4);
                    m.render(rgba, 720, 1280, 720 * 4, false);
                    long lit = 0;
                    for (int i = 0; i < 720 * 1280 * 4; i += 4) lit += (rgba.get(i) & 0xff) + (rgba.get(i + 1) & 0xff) > 40 ? 1 : 0;
                    check(lit > 720 * 1280 / 4, "the rendered frame shows the screen (" + lit + " lit pixels)");
                }
                long due = start + (frame + 1) * 1_000_000_000L / 30;
                long wait = due - System.nanoTime();
                if (wait > 0) Thread.sleep(wait / 1_000_000, (int) (wait % 1_000_000));
            }
            check(soundFrames > format[0], "the song was mixed (" + soundFrames + " frames of sound)");
            video = m.videoPath();
            check(video != null && host.find("openShareActivity " + video) != null,
                    "the save ends at the share screen with the video: " + host.calls);

            m.backKey(1);
            for (int i = 0; i < 20; ++i) m.step();
            m.sendMessage("ExitDialog", "BackButtonPressed", "");
            m.step();
            m.step(); // the module goes on after the host's method threw
            check(host.find("openMainActivity BackButton") != null, "the back key reaches openMainActivity");
            check(lines.contains("AndroidBridge: openMainActivity threw java.lang.IllegalStateException: the host has no main activity"),
                    "the host method's exception is logged");
            check(lines.contains("zorvane: no active \uD83C\uDF89 with operation Go"), "emoji cross both ways intact");
        }
        for (int i = 0; i < host.threads.size(); ++i) {
            check(host.threads.get(i) == loop, "hand-off " + host.calls.get(i) + " on the stepping thread");
            check(host.activities.get(i) == activity, "hand-off " + host.calls.get(i) + " with the activity");
        }
        check(video != null && playable(video), "the video plays: " + video);

        // A second lifetime in the same process.
        try (ZorvaneModule m = ZorvaneModule.create(activity, launchKeys(demo), assets, output.getPath(), 0, 30, null)) {
            for (int i = 0; i < 10; ++i) m.step();
            check(!m.isRecording() && m.videoPath() == null, "a new lifetime starts clean");
        }
        System.out.println(passes + " passed, " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    static boolean playable(String path) throws Exception {
        Process probe = new ProcessBuilder("ffprobe", "-v", "error", "-show_entries", "stream=codec_name",
                "-of", "csv=p=0", path).redirectErrorStream(true).start();
        String out = new String(probe.getInputStream().readAllBytes());
        return probe.waitFor() == 0 && out.contains("h264") && out.contains("aac");
    }
}
