/* Records a PulseAudio source and prints, on the CLOCK_MONOTONIC clock in ms,
 * when each sound starts and ends there:
 *
 *   onset SOURCE [SILENCE_MS]     "ready T", then "onset T" and "end T" lines
 *
 * A sound starts with the first sample above the threshold after at least
 * SILENCE_MS (default 100) of silence, and ends with the last one before such a
 * silence. The time of a sample is the time it was read less the latency the
 * server reports for the record stream and its place in the fragment, so it is
 * when the sink played it. Fragments of about 5 ms; runs until killed.
 */
#include <pulse/error.h>
#include <pulse/simple.h>

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { RATE = 44100, FRAGMENT = 220, THRESHOLD = 300 };

/* What the record stream carries, laid out as libpulse takes a stream's sample
 * format: the encoding, the rate and the channels. */
struct stream_format {
    pa_sample_format_t encoding;
    uint32_t rate;
    uint8_t channels;
};
_Static_assert(sizeof(struct stream_format) == 12, "libpulse's layout of a sample format");

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: onset SOURCE [SILENCE_MS]\n");
        return 64;
    }
    const double silence = argc > 2 ? atof(argv[2]) : 100;
    const struct stream_format format = {PA_SAMPLE_S16LE, RATE, 1};
    const pa_buffer_attr attr = {(uint32_t)-1, (uint32_t)-1, (uint32_t)-1, (uint32_t)-1, FRAGMENT * 2};
    int error = 0;
    pa_simple *rec = pa_simple_new(NULL, "onset", PA_STREAM_RECORD, argv[1], "onset", (const void *)&format, NULL,
                                   &attr, &error);
    if (!rec) {
        fprintf(stderr, "onset: %s\n", pa_strerror(error));
        return 1;
    }
    setvbuf(stdout, NULL, _IOLBF, 0);
    printf("ready %.1f\n", now_ms());
    short samples[FRAGMENT];
    double last_loud = -1e12;
    int in_sound = 0;
    for (;;) {
        if (pa_simple_read(rec, samples, sizeof samples, &error) < 0) {
            fprintf(stderr, "onset: %s\n", pa_strerror(error));
            return 1;
        }
        const double read_at = now_ms();
        const pa_usec_t latency = pa_simple_get_latency(rec, &error);
        for (int i = 0; i < FRAGMENT; ++i) {
            const double t = read_at - latency / 1000.0 - (FRAGMENT - i) * 1000.0 / RATE;
            if (abs(samples[i]) > THRESHOLD) {
                if (!in_sound && t - last_loud > silence)
                    printf("onset %.1f\n", t);
                in_sound = 1;
                last_loud = t;
            } else if (in_sound && t - last_loud > silence) {
                printf("end %.1f\n", last_loud);
                in_sound = 0;
            }
        }
    }
}
