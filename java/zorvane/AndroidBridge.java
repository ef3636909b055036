package zorvane;

/**
 * The host class the module hands off to: "selectAudio", "openImageActivity",
 * "openShareActivity" and "openMainActivity", each with the activity the module was created
 * with and one text. They run on the thread that called {@link ZorvaneModule#step}. An app
 * sets its {@link Host} once; an app that ships its own zorvane.AndroidBridge with these
 * static methods replaces this one.
 */
public final class AndroidBridge {
    /** What the host does with each hand-off. */
    public interface Host {
        void selectAudio(Object activity, String text);

        void openImageActivity(Object activity, String text);

        void openShareActivity(Object activity, String text);

        void openMainActivity(Object activity, String text);
    }

    private static volatile Host host;

    private AndroidBridge() {}

    public static void setHost(Host newHost) {
        host = newHost;
    }

    public static void selectAudio(Object activity, String text) {
        Host h = host;
        if (h != null) h.selectAudio(activity, text);
    }

    public static void openImageActivity(Object activity, String text) {
        Host h = host;
        if (h != null) h.openImageActivity(activity, text);
    }

    public static void openShareActivity(Object activity, String text) {
        Host h = host;
        if (h != null) h.openShareActivity(activity, text);
    }

    public static void openMainActivity(Object activity, String text) {
        Host h = host;
        if (h != null) h.openMainActivity(activity, text);
    }
}
