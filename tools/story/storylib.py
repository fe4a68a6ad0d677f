"""Shared reading of the story sources (Python standard library only).

story_en.txt holds the dialogues and quest texts in English; tr/<Language>.txt holds a language's
texts in the same order: "@<DialogueName>" then one line of text per speech, and "<TextId> = <text>"
for the plain texts. Blank lines and lines starting with "#" are ignored in both.
"""

import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CONSTS_H = os.path.join(ROOT, "profile", "Consts.h")
DIALOGUES_JSON = os.path.join(ROOT, "assets", "Data", "Dialogs", "DialoguesData.json")
LOCALES = os.path.join(ROOT, "assets", "Data", "Locales")
QUESTS_JSON = os.path.join(ROOT, "assets", "Data", "QuestsData.json")
STORY_EN = os.path.join(HERE, "story_en.txt")
TR_DIR = os.path.join(HERE, "tr")

START_TYPES = [
    "none", "AfterLevel", "AfterCastle1", "AfterCastle2", "AfterCastle3", "After5Levels",
    "AfterSwitchingBetweenCastle", "AfterCustomActions", "PreQuestDialogue",
    "AfterCastlePartCompleted", "AfterCastleCompletion", "EventCastleIntroOutro",
    "EventCastleExpiration",
]
SPEAKERS = ["none", "Rivive", "Roslyn", "Nicholai", "Harlan", "Thelia", "Burro_princess", "Viggo",
            "Viggo_noaxe", "Shepley"]
SPEAKER_SIZES = ["small", "medium", "big"]

# The story character window reads this dialogue under lower-case ids ("rivive_1_1").
LOWER_CASE_DIALOGUES = ["Rivive_1"]

# Every line of a dialogue whose text is "additionalSpeech" shows this id instead.
ADDITIONAL_SPEECH_ID = "QuestDialogue_44_7"


class StoryError(Exception):
    pass


def dialogue_names():
    """The DialoguesNames enumeration of profile/Consts.h, in order, as (name, number)."""
    text = open(CONSTS_H, encoding="utf-8").read()
    block = text.split("#define RW_CONSTS_DIALOGUES_NAMES(X)", 1)[1].split("// clang-format on", 1)[0]
    return [(m.group(1), int(m.group(2))) for m in re.finditer(r"X\((\w+),\s*(\d+)\)", block)]


def _lines(path):
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.rstrip("\n").strip()
        if line and not line.startswith("#"):
            yield number, line


def read_english():
    """The English story: (dialogues, texts), dialogues as dicts in file order, texts as pairs."""
    dialogues, texts = [], []
    current = None
    for number, line in _lines(STORY_EN):
        where = "%s:%d" % (os.path.basename(STORY_EN), number)
        if line.startswith("@"):
            parts = line[1:].split()
            current = {"name": parts[0], "startType": parts[1] if len(parts) > 1 else "none",
                       "levelNumber": -1, "main": None, "lines": []}
            for option in parts[2:]:
                key, _, value = option.partition("=")
                if key == "level":
                    current["levelNumber"] = int(value)
                elif key == "main":
                    current["main"] = value
                else:
                    raise StoryError("%s: unknown option %s" % (where, option))
            dialogues.append(current)
            continue
        plain = re.match(r"^([A-Za-z0-9_.]+) = (.+)$", line)
        if plain:
            texts.append((plain.group(1), plain.group(2)))
            current = None
            continue
        spoken = re.match(r"^([A-Za-z_]+)(?:\+([A-Za-z_]+))?: (.+)$", line)
        if not spoken or current is None:
            raise StoryError("%s: cannot read %r" % (where, line))
        current["lines"].append({"speaker": spoken.group(1), "additional": spoken.group(2),
                                 "text": spoken.group(3)})
    return dialogues, texts


def asset_of(dialogues):
    """The dialogue asset, in the field order of the game's format."""
    out = []
    for d in dialogues:
        speakers = []
        for line in d["lines"]:
            if line["speaker"] not in speakers:
                speakers.append(line["speaker"])
        main = d["main"] or d["lines"][0]["speaker"]
        speeches = []
        for i, line in enumerate(d["lines"], 1):
            additional = line["additional"]
            if additional is None:
                others = [s for s in speakers[:2] if s != line["speaker"]]
                additional = others[0] if len(speakers) >= 2 and others else "none"
            speeches.append({"text": str(i), "speakerSize": "medium", "speaker": line["speaker"],
                             "additionalSpeaker": additional, "mainSpeaker": main})
        out.append({"name": d["name"], "startType": d["startType"], "BackId": 0, "CanSkip": True,
                    "levelNumber": d["levelNumber"], "Speeches": speeches})
    return {"dialogues": out}


def english_texts():
    """Every story and quest text id with its English text, in insertion order."""
    dialogues, texts = read_english()
    out = []
    for d in dialogues:
        for i, line in enumerate(d["lines"], 1):
            out.append(("%s_%d" % (d["name"], i), line["text"]))
    for name in LOWER_CASE_DIALOGUES:
        out += [(k.lower(), v) for k, v in out if k.startswith(name + "_") and k[len(name) + 1:].isdigit()]
    return out + texts


def read_translation(language):
    """A language's texts by id, following the English order; raises on any mismatch."""
    path = os.path.join(TR_DIR, language + ".txt")
    dialogues, texts = read_english()
    lines = {d["name"]: len(d["lines"]) for d in dialogues}
    out, current, got = {}, None, {}
    for number, line in _lines(path):
        where = "%s:%d" % (os.path.basename(path), number)
        if line.startswith("@"):
            current = line[1:].strip()
            if current not in lines:
                raise StoryError("%s: unknown dialogue %s" % (where, current))
            got[current] = 0
            continue
        plain = re.match(r"^([A-Za-z0-9_.]+) = (.+)$", line)
        if plain and current is None or (plain and plain.group(1).startswith("Quest")
                                         and not plain.group(1).startswith("QuestDialogue")):
            out[plain.group(1)] = plain.group(2)
            current = None
            continue
        if current is None:
            raise StoryError("%s: text outside a dialogue: %r" % (where, line))
        got[current] += 1
        out["%s_%d" % (current, got[current])] = line
    for name, count in lines.items():
        if got.get(name, 0) != count:
            raise StoryError("%s: %s has %d lines, English %d" % (language, name, got.get(name, 0), count))
    for name in LOWER_CASE_DIALOGUES:
        for i in range(1, lines[name] + 1):
            out["%s_%d" % (name.lower(), i)] = out["%s_%d" % (name, i)]
    missing = [k for k, _ in texts if k not in out]
    if missing:
        raise StoryError("%s lacks %s" % (language, ", ".join(missing[:5])))
    return out


def load_locale(language):
    path = os.path.join(LOCALES, language + ".json")
    return path, json.load(open(path, encoding="utf-8"))


def save_json(path, data):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


def languages():
    return sorted(f[:-5] for f in os.listdir(LOCALES) if f.endswith(".json"))
