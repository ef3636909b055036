// The Java face of the C API: package zorvane's ZorvaneModule and the host class
// zorvane.AndroidBridge. Text crosses as UTF-16 (JNI's modified UTF-8 breaks emoji); Java is
// called only on the thread that steps the module, which is a Java thread.
#include "zorvane/zorvane.h"

#include <glib.h>
#include <jni.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Set once in JNI_OnLoad. The C callbacks are given no JNIEnv, so they get theirs through this.
JavaVM* g_vm = nullptr;
jclass g_bridge = nullptr;    // zorvane.AndroidBridge, found through the app's class loader
jclass g_exception = nullptr; // zorvane.ZorvaneException
jmethodID g_exceptionInit = nullptr;
jmethodID g_onLog = nullptr; // ZorvaneModule.LogListener.onLog
jclass g_integer = nullptr;
jclass g_string = nullptr;
jmethodID g_intValue = nullptr;

// What one module holds on the Java side.
struct JavaModule {
    // Still null while zorvane_create runs, though OnLog can already be called with this struct by
    // then.
    zorvane_module* module = nullptr;
    jobject activity = nullptr; // global reference
    jobject log = nullptr;      // global reference, may be null
};

// Null when the calling thread isn't attached to the VM. It isn't attached here, so a callback on
// such a thread does nothing.
JNIEnv* CurrentEnv()
{
    JNIEnv* env = nullptr;
    return g_vm && g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK ? env : nullptr;
}

jstring ToJava(JNIEnv* env, const char* utf8)
{
    // Invalid bytes are replaced first; otherwise g_utf8_to_utf16 would fail and the whole text
    // would be lost.
    gchar* valid = g_utf8_make_valid(utf8 ? utf8 : "", -1);
    // Counts UTF-16 units, not characters: an emoji of four UTF-8 bytes becomes a surrogate pair
    // and counts 2.
    glong length = 0;
    gunichar2* utf16 = g_utf8_to_utf16(valid, -1, nullptr, &length, nullptr);
    g_free(valid);
    // Gives NewString a valid pointer when the conversion returned null; the length is 0 in that
    // case.
    static const jchar kNothing = 0;
    jstring text = env->NewString(utf16 ? reinterpret_cast<const jchar*>(utf16) : &kNothing, utf16 ? length : 0);
    g_free(utf16);
    return text;
}

// Gives nullopt both for a null reference and for text that isn't valid UTF-16, so callers refuse
// both with one test. An empty string is a value of its own.
std::optional<std::string> FromJava(JNIEnv* env, jstring text)
{
    if (!text) return std::nullopt;
    const jsize length = env->GetStringLength(text);
    if (length == 0) return std::string();
    std::vector<jchar> units(static_cast<size_t>(length));
    // Copies the units out, so no path after this has a Java buffer to release.
    env->GetStringRegion(text, 0, length, units.data());
    gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(units.data()), length, nullptr, nullptr, nullptr);
    if (!utf8) return std::nullopt; // a lone surrogate
    std::string out(utf8);
    g_free(utf8);
    return out;
}

void Throw(JNIEnv* env, int code, const std::string& message)
{
    // An exception already pending is the earlier cause and stays. JNI also forbids calls such as
    // NewObject while one is pending.
    if (env->ExceptionCheck()) return;
    jstring text = ToJava(env, message.c_str());
    // When NewObject returns null it has left an exception of its own pending, so Java still gets
    // one.
    if (auto error = static_cast<jthrowable>(env->NewObject(g_exception, g_exceptionInit, code, text)))
        env->Throw(error);
}

// True when the call succeeded; otherwise a ZorvaneException is pending.
bool Check(JNIEnv* env, zorvane_result result)
{
    if (result == ZORVANE_OK) return true;
    // The message is read at once and on the same thread, because the next C call may clear or
    // replace it.
    Throw(env, result, zorvane_last_error());
    return false;
}

// Reverses the casts at the end of nativeCreate. intptr_t in between matches the pointer's width
// where that is 32 bits.
JavaModule* FromHandle(jlong handle)
{
    return reinterpret_cast<JavaModule*>(static_cast<intptr_t>(handle));
}

void LogToJava(JNIEnv* env, const JavaModule& java, const char* line)
{
    if (!java.log) return;
    jstring text = ToJava(env, line);
    env->CallVoidMethod(java.log, g_onLog, text);
    // One step can log many lines before it returns to Java, and local references would otherwise
    // pile up until that return.
    env->DeleteLocalRef(text);
    if (env->ExceptionCheck()) env->ExceptionClear(); // a listener's fault is not the module's
}

void OnLog(void* user, const char* line)
{
    if (JNIEnv* env = CurrentEnv()) LogToJava(env, *static_cast<JavaModule*>(user), line);
}

// A hand-off: the host class's static method with the activity and one text. What the host
// method throws is cleared and logged: it must not surface inside the module's frame.
void OnHandOff(void* user, const char*, const char* method, const char* text)
{
    JNIEnv* env = CurrentEnv();
    if (!env) return;
    const auto& java = *static_cast<JavaModule*>(user);
    // The class name is ignored because EmbedHost lets only zorvane.AndroidBridge through, the
    // class held in g_bridge. The signature must match exactly: a bridge method whose first
    // parameter is declared as Activity instead of Object isn't found.
    jmethodID id = env->GetStaticMethodID(g_bridge, method, "(Ljava/lang/Object;Ljava/lang/String;)V");
    if (!id) {
        // The failed lookup leaves a NoSuchMethodError pending, which must go before LogToJava
        // calls into Java.
        env->ExceptionClear();
        LogToJava(env, java, ("AndroidBridge: no static method " + std::string(method) + "(Object, String)").c_str());
        return;
    }
    jstring argument = ToJava(env, text);
    env->CallStaticVoidMethod(g_bridge, id, java.activity, argument);
    env->DeleteLocalRef(argument);
    // The exception is fetched before the clear that would lose it, and cleared before the calls
    // below, which JNI doesn't allow while one is pending.
    if (jthrowable thrown = env->ExceptionOccurred()) {
        env->ExceptionClear();
        jclass type = env->GetObjectClass(thrown);
        jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
        auto described = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
        // Covers a toString that throws in its turn.
        env->ExceptionClear();
        const std::string what = FromJava(env, described).value_or("an exception");
        LogToJava(env, java, ("AndroidBridge: " + std::string(method) + " threw " + what).c_str());
    }
}

// FindClass gives a local reference that ends with the native call; the global one lasts and can
// be used from other threads. A missing class gives null with Java's exception pending.
jclass GlobalClass(JNIEnv* env, const char* name)
{
    jclass local = env->FindClass(name);
    if (!local) return nullptr;
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

// The launch keys from parallel arrays of names and String or Integer values.
bool ReadKeys(JNIEnv* env, jobjectArray names, jobjectArray values, std::deque<std::string>& storage,
              std::vector<zorvane_launch_key>& keys)
{
    // Null names count as none, but `values` must even then be an array, of length 0.
    const jsize count = names ? env->GetArrayLength(names) : 0;
    if (!values || env->GetArrayLength(values) != count) {
        Throw(env, ZORVANE_ERROR_ARGUMENT, "launch key names and values differ in number");
        return false;
    }
    for (jsize i = 0; i < count; ++i) {
        auto name = static_cast<jstring>(env->GetObjectArrayElement(names, i));
        jobject value = env->GetObjectArrayElement(values, i);
        const std::optional<std::string> key = FromJava(env, name);
        if (!key) {
            Throw(env, ZORVANE_ERROR_LAUNCH, "a launch key has no name");
            return false;
        }
        // The entries keep c_str pointers into `storage`, so a string must stay in place as more
        // are added. Short strings are commonly held inside the object itself and would move with
        // it when a vector grows.
        storage.push_back(*key);
        zorvane_launch_key entry{storage.back().c_str(), ZORVANE_KEY_TEXT, nullptr, 0};
        // IsInstanceOf is true for a null object, so null is tested first and ends in the error
        // below.
        if (value && env->IsInstanceOf(value, g_integer)) {
            entry.type = ZORVANE_KEY_INT;
            entry.integer = env->CallIntMethod(value, g_intValue);
            if (env->ExceptionCheck()) return false;
        } else if (value && env->IsInstanceOf(value, g_string)) {
            const std::optional<std::string> text = FromJava(env, static_cast<jstring>(value));
            if (!text) {
                Throw(env, ZORVANE_ERROR_LAUNCH, "launch key \"" + *key + "\" is not valid UTF-16");
                return false;
            }
            storage.push_back(*text);
            entry.text = storage.back().c_str();
        } else {
            Throw(env, ZORVANE_ERROR_LAUNCH, "launch key \"" + *key + "\" must be a String or an Integer");
            return false;
        }
        keys.push_back(entry);
        // Freed in each round, so a long list doesn't fill the local reference table.
        env->DeleteLocalRef(name);
        env->DeleteLocalRef(value);
    }
    return true;
}

} // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*)
{
    // Comes first because CurrentEnv reads it.
    g_vm = vm;
    JNIEnv* env = CurrentEnv();
    if (!env) return JNI_ERR;
    // Found here, with the class loader that loaded the library: a lookup from a native
    // thread later would see only the system's classes.
    g_bridge = GlobalClass(env, "zorvane/AndroidBridge");
    g_exception = GlobalClass(env, "zorvane/ZorvaneException");
    // Needed only to look up onLog, so it gets no global reference and is dropped at the end.
    jclass listener = env->FindClass("zorvane/ZorvaneModule$LogListener");
    g_integer = GlobalClass(env, "java/lang/Integer");
    g_string = GlobalClass(env, "java/lang/String");
    // JNI_ERR makes loading the library fail in Java, so the native methods can't run with a class
    // or method ID missing.
    if (!g_bridge || !g_exception || !listener || !g_integer || !g_string) return JNI_ERR;
    g_exceptionInit = env->GetMethodID(g_exception, "<init>", "(ILjava/lang/String;)V");
    g_onLog = env->GetMethodID(listener, "onLog", "(Ljava/lang/String;)V");
    g_intValue = env->GetMethodID(g_integer, "intValue", "()I");
    env->DeleteLocalRef(listener);
    return g_exceptionInit && g_onLog && g_intValue ? JNI_VERSION_1_6 : JNI_ERR;
}

JNIEXPORT jlong JNICALL Java_zorvane_ZorvaneModule_nativeCreate(JNIEnv* env, jclass, jobject activity,
                                                                jobjectArray names, jobjectArray values,
                                                                jstring assetFolder, jstring outputFolder, jint clock,
                                                                jint fps, jobject log)
{
    std::deque<std::string> storage; // keys point into it: it never moves what it holds
    std::vector<zorvane_launch_key> keys;
    if (!ReadKeys(env, names, values, storage, keys)) return 0;
    const std::optional<std::string> assets = FromJava(env, assetFolder), output = FromJava(env, outputFolder);
    if (!assets || !output) {
        Throw(env, ZORVANE_ERROR_ARGUMENT, "assetFolder and outputFolder must be given");
        return 0;
    }
    // On the heap from the start: its address becomes the callbacks' `user`, and zorvane_create
    // can already log through it.
    auto java = std::make_unique<JavaModule>();
    // The references passed in end when this call returns, while callbacks in later steps still
    // need the objects.
    java->activity = activity ? env->NewGlobalRef(activity) : nullptr;
    java->log = log ? env->NewGlobalRef(log) : nullptr;
    zorvane_config config{};
    // These pointers have to last only for zorvane_create, which copies the keys into json and the
    // folders into strings.
    config.launch_keys = keys.data();
    config.launch_key_count = keys.size();
    config.asset_folder = assets->c_str();
    config.output_folder = output->c_str();
    // Any value other than 1 selects the fixed clock.
    config.clock = clock == 1 ? ZORVANE_CLOCK_REALTIME : ZORVANE_CLOCK_FIXED;
    config.fps = fps;
    config.seed = 1;
    config.on_handoff = OnHandOff;
    config.on_log = OnLog;
    config.user = java.get();
    // After a failed create no module is left to call back, so the references can go, and the
    // struct with them.
    if (!Check(env, zorvane_create(&config, &java->module))) {
        if (java->activity) env->DeleteGlobalRef(java->activity);
        if (java->log) env->DeleteGlobalRef(java->log);
        return 0;
    }
    return static_cast<jlong>(reinterpret_cast<intptr_t>(java.release())); // owned by the Java object now
}

JNIEXPORT void JNICALL Java_zorvane_ZorvaneModule_nativeDestroy(JNIEnv* env, jclass, jlong handle)
{
    std::unique_ptr<JavaModule> java(FromHandle(handle));
    // The references are deleted only after this call, because teardown can still log and OnLog
    // reads java->log.
    if (!Check(env, zorvane_destroy(java->module))) {
        java.release(); // still alive: a destroy from inside a callback
        return;
    }
    if (java->activity) env->DeleteGlobalRef(java->activity);
    if (java->log) env->DeleteGlobalRef(java->log);
}

JNIEXPORT void JNICALL Java_zorvane_ZorvaneModule_nativeStep(JNIEnv* env, jclass, jlong handle)
{
    // The listener and the bridge run on this thread, inside the call. What they throw is cleared
    // in the callbacks, so an exception raised here reports the step's own failure.
    Check(env, zorvane_step(FromHandle(handle)->module));
}

JNIEXPORT void JNICALL Java_zorvane_ZorvaneModule_nativeSendMessage(JNIEnv* env, jclass, jlong handle, jstring object,
                                                                    jstring operation, jstring text)
{
    const auto o = FromJava(env, object), op = FromJava(env, operation), t = FromJava(env, text);
    if (!o || !op) {
        Throw(env, ZORVANE_ERROR_ARGUMENT, "object and operation must be given");
        return;
    }
    // A null text is sent as an empty one.
    Check(env, zorvane_send_message(FromHandle(handle)->module, o->c_str(), op->c_str(), t ? t->c_str() : ""));
}

JNIEXPORT void JNICALL Java_zorvane_ZorvaneModule_nativeTouch(JNIEnv* env, jclass, jlong handle, jint phase, jfloat x,
                                                              jfloat y)
{
    // The cast checks nothing; zorvane_touch refuses other phases before it uses the value.
    Check(env, zorvane_touch(FromHandle(handle)->module, static_cast<zorvane_touch_phase>(phase), x, y));
}

JNIEXPORT void JNICALL Java_zorvane_ZorvaneModule_nativeBackKey(JNIEnv* env, jclass, jlong handle, jint frames)
{
    // Values outside 1 to 600 come back as a ZorvaneException.
    Check(env, zorvane_back_key(FromHandle(handle)->module, frames));
}

JNIEXPORT void JNICALL Java_zorvane_ZorvaneModule_nativeScroll(JNIEnv* env, jclass, jlong handle, jfloat delta)
{
    Check(env, zorvane_scroll(FromHandle(handle)->module, delta));
}

JNIEXPORT void JNICALL Java_zorvane_ZorvaneModule_nativeTypeText(JNIEnv* env, jclass, jlong handle, jstring text)
{
    const auto t = FromJava(env, text);
    if (!t) {
        Throw(env, ZORVANE_ERROR_ARGUMENT, "text must be given and valid UTF-16");
        return;
    }
    Check(env, zorvane_type_text(FromHandle(handle)->module, t->c_str()));
}

JNIEXPORT void JNICALL Java_zorvane_ZorvaneModule_nativeBackspace(JNIEnv* env, jclass, jlong handle)
{
    Check(env, zorvane_backspace(FromHandle(handle)->module));
}

JNIEXPORT void JNICALL Java_zorvane_ZorvaneModule_nativeRender(JNIEnv* env, jclass, jlong handle, jobject buffer,
                                                               jint width, jint height, jint stride,
                                                               jboolean premultiplied)
{
    // A buffer on the Java heap has no direct address and gives null, which the check below
    // refuses. With a direct one the pixels are written into Java's memory without a copy.
    auto* bytes = buffer ? static_cast<uint8_t*>(env->GetDirectBufferAddress(buffer)) : nullptr;
    const jlong capacity = buffer ? env->GetDirectBufferCapacity(buffer) : -1;
    // The C call gets a bare pointer and can't know the capacity, so it is checked here, in 64
    // bits: 100 by 50 pixels with a stride of 512 need 512 * 49 + 400 = 25488 bytes.
    if (!bytes || width < 1 || height < 1 || stride < width * 4 ||
        capacity < static_cast<jlong>(stride) * (height - 1) + static_cast<jlong>(width) * 4) {
        Throw(env, ZORVANE_ERROR_ARGUMENT, "render needs a direct buffer of at least stride * height bytes");
        return;
    }
    Check(env, zorvane_render(FromHandle(handle)->module, bytes, width, height, stride, premultiplied ? 1 : 0));
}

JNIEXPORT jintArray JNICALL Java_zorvane_ZorvaneModule_nativeAudioFormat(JNIEnv* env, jclass, jlong handle)
{
    int rate = 0, channels = 0;
    if (!Check(env, zorvane_audio_format(FromHandle(handle)->module, &rate, &channels))) return nullptr;
    jintArray out = env->NewIntArray(2);
    // Java relies on this order: the rate, then the channels.
    const jint values[] = {rate, channels};
    if (out) env->SetIntArrayRegion(out, 0, 2, values);
    return out;
}

JNIEXPORT jint JNICALL Java_zorvane_ZorvaneModule_nativePullAudio(JNIEnv* env, jclass, jlong handle,
                                                                  jfloatArray samples)
{
    zorvane_module* module = FromHandle(handle)->module;
    int rate = 0, channels = 0;
    // Null samples give 0 without an exception. The format comes first because the channel count
    // decides how many frames the array holds.
    if (!samples || !Check(env, zorvane_audio_format(module, &rate, &channels)) || channels < 1) return 0;
    const jsize length = env->GetArrayLength(samples);
    // Cut to whole frames: 1025 elements with 2 channels give a buffer of 1024, or 512 frames, and
    // the last element stays as it was.
    std::vector<float> buffer(static_cast<size_t>(length - length % channels));
    size_t real = 0;
    if (!Check(env, zorvane_pull_audio(module, buffer.data(), buffer.size() / channels, &real))) return 0;
    // The whole buffer is copied back, silence included; the return value tells how many frames
    // were real.
    env->SetFloatArrayRegion(samples, 0, static_cast<jsize>(buffer.size()), buffer.data());
    return static_cast<jint>(real);
}

JNIEXPORT jstring JNICALL Java_zorvane_ZorvaneModule_nativeVideoPath(JNIEnv* env, jclass, jlong handle)
{
    // Left unset, so it may be read only after Check has returned true and zorvane_get_status has
    // filled it.
    zorvane_status status;
    // Null has two meanings: with an exception pending the call failed, without one there is no
    // video yet.
    if (!Check(env, zorvane_get_status(FromHandle(handle)->module, &status)) || !status.video_written) return nullptr;
    return ToJava(env, status.video_path);
}

JNIEXPORT jboolean JNICALL Java_zorvane_ZorvaneModule_nativeIsRecording(JNIEnv* env, jclass, jlong handle)
{
    zorvane_status status;
    // A failed call also gives false, but with an exception pending.
    return Check(env, zorvane_get_status(FromHandle(handle)->module, &status)) && status.recording ? JNI_TRUE
                                                                                                   : JNI_FALSE;
}

} // extern "C"
