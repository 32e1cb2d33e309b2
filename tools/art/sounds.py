"""The game's sounds, synthesised: 16-bit PCM mono WAV at 22050 Hz. Every sound
fades in over 2 ms and out over its last 12 ms so that none starts or ends
with a click, and peaks well below full scale so that none is harsh."""

import math
import struct
import wave

RATE = 22050


class Noise:
    """A fixed linear congruential generator: the same noise on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def tone(freq, t, harmonics=((1, 1.0),)):
    return sum(a * math.sin(2 * math.pi * freq * h * t) for h, a in harmonics)


def render(seconds, voice):
    n = int(RATE * seconds)
    return [voice(i / RATE, i / n) for i in range(n)]


def finish(samples, peak=0.45):
    """Normalises to `peak` of full scale and applies the fades."""
    top = max(abs(s) for s in samples) or 1.0
    n = len(samples)
    fade_in, fade_out = int(RATE * 0.002), int(RATE * 0.012)
    out = []
    for i, s in enumerate(samples):
        g = 1.0
        if i < fade_in:
            g = i / fade_in
        if i >= n - fade_out:
            g = min(g, (n - 1 - i) / fade_out)
        out.append(s / top * peak * g)
    return out


def key_click():
    noise = Noise(7)
    return render(0.03, lambda t, u: (0.6 * tone(1800, t) + 0.4 * noise.next() * 0.3)
                  * math.exp(-t * 220))


def menu_tap():
    def voice(t, u):
        f = 660 + 440 * min(u * 3, 1.0)
        return tone(f, t, ((1, 1.0), (2, 0.2), (3, 0.08))) * math.exp(-t * 40)
    return render(0.07, voice)


def chime(notes, step, length, decay):
    """Notes struck one after another, each ringing on under the next."""
    def voice(t, u):
        s = 0.0
        for k, f in enumerate(notes):
            start = k * step
            if t >= start:
                tt = t - start
                s += tone(f, tt, ((1, 1.0), (2, 0.25), (3, 0.1))) * math.exp(-tt * decay)
        return s
    return render(length, voice)


def ring():
    return chime([1318.5, 1975.5], 0.06, 0.32, 11)


def life():
    return chime([523.25, 659.25, 783.99, 1046.5], 0.07, 0.6, 7)


def revival_point():
    def voice(t, u):
        f = 700 + 700 * u
        vib = 1 + 0.02 * math.sin(2 * math.pi * 18 * t)
        env = min(t * 30, 1.0) * math.exp(-t * 5)
        return tone(f * vib, t, ((1, 1.0), (2, 0.3))) * env
    return render(0.4, voice)


def pop():
    noise = Noise(11)
    low = [0.0]

    def voice(t, u):
        phase = 2 * math.pi * (420 * t - 900 * t * t)
        n = noise.next()
        low[0] += 0.25 * (n - low[0])
        burst = low[0] * math.exp(-t * 40)
        return (0.7 * math.sin(phase) * math.exp(-t * 18) + 0.8 * burst)
    return render(0.2, voice)


SOUNDS = {
    'key_click': key_click,
    'menu_tap': menu_tap,
    'ring': ring,
    'life': life,
    'revival_point': revival_point,
    'pop': pop,
}


def wav_bytes(samples):
    """The WAV file's bytes, written by the wave module into memory."""
    import io
    buf = io.BytesIO()
    with wave.open(buf, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b''.join(struct.pack('<h', int(round(s * 32767))) for s in samples))
    return buf.getvalue()


def all_sounds():
    return {name: wav_bytes(finish(make())) for name, make in SOUNDS.items()}
