package zorvane;

/** A call the module refused or could not carry out; the message says why. */
public final class ZorvaneException extends RuntimeException {
    private static final long serialVersionUID = 1L;
    private final int code;

    ZorvaneException(int code, String message) {
        super(message);
        this.code = code;
    }

    /** The result code of the C API (zorvane.h). */
    public int code() {
        return code;
    }
}
