/* Zorvane: the music-video module as a library a host app embeds.
 *
 * A host creates one module from the launch keys it would put in the activity's extras,
 * feeds it input and host messages, steps it a frame at a time, draws its frames into its
 * own buffers and pulls its sound. The module calls back with hand-offs (the static calls of
 * the host class "zorvane.AndroidBridge": "selectAudio", "openImageActivity",
 * "openShareActivity", "openMainActivity") and with its log lines.
 *
 * Threads. The thread that calls zorvane_step is the module's frame loop: zorvane_step,
 * zorvane_render and zorvane_destroy come from it (or from the thread that created the
 * module, before its first step). Input and messages (zorvane_send_message, zorvane_touch,
 * zorvane_back_key, zorvane_scroll, zorvane_type_text, zorvane_backspace) may come from any
 * thread; they are queued and applied at the start of the next step, in the order they came.
 * zorvane_pull_audio may come from any one thread at a time (a host's audio thread);
 * zorvane_status from any thread. Both callbacks arrive only on the frame loop's thread,
 * inside zorvane_create, zorvane_step or zorvane_destroy, never on the module's own threads:
 * log lines written elsewhere (the encoder, downloads) wait for the next step. Calling
 * zorvane_step or zorvane_destroy from inside a callback is refused.
 *
 * Errors. Every call returns a zorvane_result; on failure zorvane_last_error gives a message
 * for the calling thread. No call throws, and none ends the process. One module may be alive
 * in a process at a time; once it is destroyed another may be created.
 */
#ifndef ZORVANE_ZORVANE_H
#define ZORVANE_ZORVANE_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define ZORVANE_API __attribute__((visibility("default")))
#else
#define ZORVANE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zorvane_module zorvane_module;

typedef enum zorvane_result {
    ZORVANE_OK = 0,
    ZORVANE_ERROR_ARGUMENT = 1, /* a null pointer, a bad size or value */
    ZORVANE_ERROR_LAUNCH = 2,   /* the launch keys were refused, as a launch file would be */
    ZORVANE_ERROR_BUSY = 3,     /* another module is alive in this process */
    ZORVANE_ERROR_NESTED = 4,   /* zorvane_step or zorvane_destroy from inside a callback */
    ZORVANE_ERROR_START = 5,    /* the asset folder holds no usable edit scene */
    ZORVANE_ERROR_INTERNAL = 6  /* out of memory or a fault of ours; the message says which */
} zorvane_result;

typedef enum zorvane_clock {
    ZORVANE_CLOCK_FIXED = 0,   /* frame n is at n / fps seconds: offline export, as fast as it goes */
    ZORVANE_CLOCK_REALTIME = 1 /* the wall clock: a live host stepping at about fps */
} zorvane_clock;

typedef enum zorvane_key_type { ZORVANE_KEY_TEXT = 0, ZORVANE_KEY_INT = 1 } zorvane_key_type;

/* One launch key, as the host would put it in the activity's extras ("themeType",
 * "profileName", "audioPath", ...). The same keys, types and checks as a launch file. */
typedef struct zorvane_launch_key {
    const char* name;
    zorvane_key_type type;
    const char* text; /* UTF-8, for ZORVANE_KEY_TEXT */
    int32_t integer;  /* for ZORVANE_KEY_INT */
} zorvane_launch_key;

/* A hand-off: a static call on the host class with one text (UTF-8). */
typedef void (*zorvane_handoff_fn)(void* user, const char* class_name, const char* method, const char* text);
/* One log line (UTF-8, no newline), exactly as the module wrote it. */
typedef void (*zorvane_log_fn)(void* user, const char* line);

typedef struct zorvane_config {
    const zorvane_launch_key* launch_keys;
    size_t launch_key_count;
    const char* asset_folder;  /* the module's assets: scenes/, prefabs/, themes/, ... */
    const char* output_folder; /* where finished videos are written; it must exist */
    zorvane_clock clock;
    int fps;                       /* frames a second; 0 means 30 */
    uint64_t seed;                 /* the random source's seed; the same seed repeats a fixed-clock run */
    zorvane_handoff_fn on_handoff; /* may be null */
    zorvane_log_fn on_log;         /* may be null: lines are dropped */
    void* user;                    /* passed back to both callbacks */
} zorvane_config;

typedef enum zorvane_touch_phase {
    ZORVANE_TOUCH_BEGAN = 0,
    ZORVANE_TOUCH_MOVED = 1,
    ZORVANE_TOUCH_ENDED = 2
} zorvane_touch_phase;

typedef struct zorvane_status {
    int64_t frame;    /* frames stepped */
    double seconds;   /* the current frame's time */
    int screen_width; /* the screen the module lays out for, in pixels */
    int screen_height;
    int recording;         /* a video is being recorded */
    int video_written;     /* a video this module recorded is complete and handed to the share screen */
    char video_path[4096]; /* its path (UTF-8), empty until then */
} zorvane_status;

ZORVANE_API const char* zorvane_version(void);
/* The message of the calling thread's last failed call; empty when there was none. */
ZORVANE_API const char* zorvane_last_error(void);

/* Creates the module and loads its edit screen. *out is set only on success. */
ZORVANE_API zorvane_result zorvane_create(const zorvane_config* config, zorvane_module** out);
/* Stops recording and sound, and frees the module; null is ignored. */
ZORVANE_API zorvane_result zorvane_destroy(zorvane_module* module);

/* The host's message facility: an operation with one text on a scene object, by name
 * ("ImageController", "GetImagesFromAndroid", "/p/a.jpg?/p/b.jpg"). A message nobody takes
 * is logged at the step that applies it. */
ZORVANE_API zorvane_result zorvane_send_message(zorvane_module* module, const char* object, const char* operation,
                                                const char* text);
/* A finger, in screen pixels from the top left. */
ZORVANE_API zorvane_result zorvane_touch(zorvane_module* module, zorvane_touch_phase phase, float x, float y);
/* The back key, held for `frames` steps (at least one). */
ZORVANE_API zorvane_result zorvane_back_key(zorvane_module* module, int frames);
ZORVANE_API zorvane_result zorvane_scroll(zorvane_module* module, float delta);
/* Typed text (UTF-8) goes to the input field last tapped; its character limit applies. */
ZORVANE_API zorvane_result zorvane_type_text(zorvane_module* module, const char* text);
ZORVANE_API zorvane_result zorvane_backspace(zorvane_module* module);

/* Runs one frame. */
ZORVANE_API zorvane_result zorvane_step(zorvane_module* module);
/* Draws the screen as it stands after the last step into `rgba` (width x height pixels,
 * `stride` bytes a row, R G B A bytes), with straight alpha or premultiplied. The size is the
 * caller's: the screen is laid out for zorvane_status's size and drawn at this one. */
ZORVANE_API zorvane_result zorvane_render(zorvane_module* module, uint8_t* rgba, int width, int height, int stride,
                                          int premultiplied);

/* The mixed sound's format: interleaved float samples. */
ZORVANE_API zorvane_result zorvane_audio_format(zorvane_module* module, int* sample_rate, int* channels);
/* Fills `frames` frames of `samples` with the sound mixed by the steps so far, in order;
 * what the steps have not mixed yet is silence. `*real_frames` (may be null) gets the frames
 * that were sound. */
ZORVANE_API zorvane_result zorvane_pull_audio(zorvane_module* module, float* samples, size_t frames,
                                              size_t* real_frames);

ZORVANE_API zorvane_result zorvane_get_status(zorvane_module* module, zorvane_status* status);

#ifdef __cplusplus
}
#endif

#endif
