package zorvane;

import java.nio.ByteBuffer;
import java.util.Map;

/**
 * The music-video module, created from the launch keys an activity's extras would carry.
 * The thread that calls {@link #step} is the module's frame loop: step, render and close
 * come from it; input and messages may come from any thread and are applied at the next
 * step; pullAudio from one audio thread. Hand-offs ({@link AndroidBridge}) and log lines
 * arrive on the stepping thread, during step.
 */
public final class ZorvaneModule implements AutoCloseable {
    public static final int CLOCK_FIXED = 0;
    public static final int CLOCK_REALTIME = 1;
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;

    /** Receives the module's log lines, exactly as written. */
    public interface LogListener {
        void onLog(String line);
    }

    static {
        System.loadLibrary("zorvane");
    }

    private long handle;

    private ZorvaneModule(long handle) {
        this.handle = handle;
    }

    /**
     * Creates the module. Launch key values are String or Integer, as in an intent's extras;
     * the keys are checked as a launch file's are. Only one module may be alive at a time.
     */
    public static ZorvaneModule create(Object activity, Map<String, ?> launchKeys, String assetFolder,
            String outputFolder, int clock, int fps, LogListener log) {
        String[] names = new String[launchKeys.size()];
        Object[] values = new Object[launchKeys.size()];
        int i = 0;
        for (Map.Entry<String, ?> key : launchKeys.entrySet()) {
            names[i] = key.getKey();
            values[i] = key.getValue();
            ++i;
        }
        return new ZorvaneModule(nativeCreate(activity, names, values, assetFolder, outputFolder, clock, fps, log));
    }

    public void step() {
        nativeStep(live());
    }

    public void sendMessage(String object, String operation, String text) {
        nativeSendMessage(live(), object, operation, text);
    }

    /** A finger, in screen pixels from the top left. */
    public void touch(int phase, float x, float y) {
        nativeTouch(live(), phase, x, y);
    }

    public void backKey(int frames) {
        nativeBackKey(live(), frames);
    }

    public void scroll(float delta) {
        nativeScroll(live(), delta);
    }

    public void typeText(String text) {
        nativeTypeText(live(), text);
    }

    public void backspace() {
        nativeBackspace(live());
    }

    /** Draws the screen into a direct buffer of RGBA bytes, stride bytes a row. */
    public void render(ByteBuffer rgba, int width, int height, int stride, boolean premultiplied) {
        nativeRender(live(), rgba, width, height, stride, premultiplied);
    }

    /** {sample rate, channels} of the interleaved float samples pullAudio gives. */
    public int[] audioFormat() {
        return nativeAudioFormat(live());
    }

    /** Fills samples (whole frames) with the mixed sound; returns the frames that were sound. */
    public int pullAudio(float[] samples) {
        return nativePullAudio(live(), samples);
    }

    /** The finished video's path once one is written and handed to the share screen, else null. */
    public String videoPath() {
        return nativeVideoPath(live());
    }

    public boolean isRecording() {
        return nativeIsRecording(live());
    }

    @Override
    public void close() {
        if (handle == 0) return;
        nativeDestroy(handle);
        handle = 0;
    }

    private long live() {
        if (handle == 0) throw new IllegalStateException("the module is closed");
        return handle;
    }

    private static native long nativeCreate(Object activity, String[] names, Object[] values, String assetFolder,
            String outputFolder, int clock, int fps, LogListener log);

    private static native void nativeDestroy(long handle);

    private static native void nativeStep(long handle);

    private static native void nativeSendMessage(long handle, String object, String operation, String text);

    private static native void nativeTouch(long handle, int phase, float x, float y);

    private static native void nativeBackKey(long handle, int frames);

    private static native void nativeScroll(long handle, float delta);

    private static native void nativeTypeText(long handle, String text);

    private static native void nativeBackspace(long handle);

    private static native void nativeRender(long handle, ByteBuffer rgba, int width, int height, int stride,
            boolean premultiplied);

    private static native int[] nativeAudioFormat(long handle);

    private static native int nativePullAudio(long handle, float[] samples);

    private static native String nativeVideoPath(long handle);

    private static native boolean nativeIsRecording(long handle);
}
