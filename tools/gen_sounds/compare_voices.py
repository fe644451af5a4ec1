#!/usr/bin/env python3
"""Compares the offline voices Debian offers on the announcer's lines by ear-proxy measures:
how many words a speech recogniser hears right (intelligibility), how much the pitch moves
(a flat pitch is what makes a voice sound like a robot), and the speaking rate."""
import json, math, os, re, struct, subprocess, sys, tempfile, wave

MODEL = "/usr/share/pocketsphinx/model/en-us"
VOICES = {
    "espeak-ng en-us+m3": lambda t, f: ["espeak-ng", "-v", "en-us+m3", "-s", "150", "-w", f, t],
    "espeak-ng en-us": lambda t, f: ["espeak-ng", "-v", "en-us", "-s", "150", "-w", f, t],
    "flite kal16": lambda t, f: ["flite", "-voice", "kal16", "-t", t, "-o", f],
    "flite awb": lambda t, f: ["flite", "-voice", "awb", "-t", t, "-o", f],
    "flite rms": lambda t, f: ["flite", "-voice", "rms", "-t", t, "-o", f],
    "flite slt": lambda t, f: ["flite", "-voice", "slt", "-t", t, "-o", f],
    "festival kal_diphone": lambda t, f: ["text2wave", "-eval", "(voice_kal_diphone)", "-o", f],
    "festival ked_diphone": lambda t, f: ["text2wave", "-eval", "(voice_ked_diphone)", "-o", f],
    "festival cmu_us_slt_arctic_hts": lambda t, f: ["text2wave", "-eval",
                                                    "(voice_cmu_us_slt_arctic_hts)", "-o", f],
}

def speak(name, text, out):
    cmd = VOICES[name](text, out)
    stdin = text if cmd[0] == "text2wave" else None
    subprocess.run(cmd, input=stdin, text=True, check=True, capture_output=True)
    sixteen = out + ".16k.wav"
    subprocess.run(["sox", out, "-r", "16000", "-c", "1", "-b", "16", sixteen], check=True)
    return sixteen

def samples(path):
    with wave.open(path) as w:
        raw = w.readframes(w.getnframes())
        return list(struct.unpack("<%dh" % (len(raw) // 2), raw)), w.getframerate()

def pitch_track(x, rate):
    """F0 per 30 ms frame by normalised autocorrelation, 70-300 Hz; None where unvoiced."""
    frame, hop = int(0.03 * rate), int(0.01 * rate)
    lo, hi = rate // 300, rate // 70
    out = []
    for start in range(0, len(x) - frame - hi, hop):
        seg = x[start:start + frame + hi]
        energy = sum(v * v for v in seg[:frame])
        if energy < frame * 300 ** 2:
            continue
        best, best_lag = 0.0, 0
        for lag in range(lo, hi, 2):
            num = sum(seg[i] * seg[i + lag] for i in range(0, frame, 2))
            den = math.sqrt(energy * sum(seg[i + lag] ** 2 for i in range(0, frame, 2)) / 2 + 1)
            r = num / den
            if r > best:
                best, best_lag = r, lag
        if best > 0.6 and best_lag:
            out.append(rate / best_lag)
    return out

def words(text):
    return re.findall(r"[a-z']+", text.lower())

def words_in_order(ref, hyp):
    """How many of the line's words the recogniser heard, in their order (a common
    subsequence), so extra words heard cost nothing here and are counted apart."""
    d = [0] * (len(hyp) + 1)
    for r in ref:
        prev = 0
        for j, h in enumerate(hyp, 1):
            prev, d[j] = d[j], prev + 1 if r == h else max(d[j], d[j - 1])
    return d[len(hyp)]

GRAMMAR = None
DICT = None

def word_loop(lines, folder):
    """A grammar of any run of the lines' words: the recogniser must tell the words apart by
    ear, without a language model guessing whole phrases."""
    vocab = sorted({w for t in lines.values() for w in words(t)})
    global DICT
    DICT = os.path.join(folder, "words.dict")
    with open(MODEL + "/cmudict-en-us.dict") as src, open(DICT, "w") as out:
        out.write(src.read())
        out.write("hostiles HH AA S T AY L Z\n")  # missing from the dictionary
    path = os.path.join(folder, "words.gram")
    with open(path, "w") as f:
        f.write("#JSGF V1.0;\ngrammar words;\npublic <s> = ( %s )+ ;\n" % " | ".join(vocab))
    return path

def recognise(path):
    r = subprocess.run(["pocketsphinx_continuous", "-hmm", MODEL + "/en-us", "-jsgf", GRAMMAR,
                        "-dict", DICT, "-infile", path,
                        "-logfn", "/dev/null"], capture_output=True, text=True)
    return " ".join(r.stdout.split())

def main():
    lines = json.load(open(sys.argv[1]))["lines"]
    chosen = sys.argv[2:] or list(VOICES)
    tmp = tempfile.mkdtemp()
    global GRAMMAR
    GRAMMAR = word_loop(lines, tmp)
    print("| voice | words heard | extra words heard | pitch movement (semitones, sd) "
          "| words per second |")
    print("|---|---|---|---|---|")
    for name in chosen:
        heard = extra = total = 0
        spread, seconds, nwords = [], 0.0, 0
        for key, text in lines.items():
            wav = speak(name, text, os.path.join(tmp, key.replace("/", "_") + ".wav"))
            ref = words(text)
            hyp = words(recognise(wav))
            got = words_in_order(ref, hyp)
            heard += got
            extra += len(hyp) - got
            total += len(ref)
            x, rate = samples(wav)
            f0 = pitch_track(x, rate)
            if len(f0) > 3:
                st = [12 * math.log2(f / 100) for f in f0]
                m = sum(st) / len(st)
                spread.append(math.sqrt(sum((s - m) ** 2 for s in st) / len(st)))
            seconds += len(x) / rate
            nwords += len(ref)
        print(f"| {name} | {100 * heard / total:.0f} % | {100 * extra / total:.0f} % | {sum(spread) / max(1, len(spread)):.2f} | "
              f"{nwords / seconds:.2f} |", flush=True)

main()
