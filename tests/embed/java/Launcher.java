import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

/** Loads the module's jar and the test through a class loader of their own, as an app's classes are. */
public final class Launcher {
    public static void main(String[] args) throws Exception {
        URL[] urls = {new File(args[0]).toURI().toURL(), new File(args[1]).toURI().toURL()};
        try (URLClassLoader loader = new URLClassLoader(urls, ClassLoader.getPlatformClassLoader())) {
            Class<?> test = Class.forName("EmbedTest", true, loader);
            String[] rest = java.util.Arrays.copyOfRange(args, 2, args.length);
            test.getMethod("main", String[].class).invoke(null, (Object) rest);
        }
    }
}
