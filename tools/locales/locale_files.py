"""The game's locale files as the text tools read and write them: one JSON file per language in
assets/Data/Locales, its ids and texts in two parallel lists under "Texts"."""

import json
import os

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LOCALES = os.path.join(REPO, "assets", "Data", "Locales")


def languages():
    return sorted(f[:-5] for f in os.listdir(LOCALES) if f.endswith(".json"))


def load(language):
    path = os.path.join(LOCALES, language + ".json")
    with open(path, encoding="utf-8") as f:
        return path, json.load(f)


def table(language):
    """The language's texts by id."""
    _, data = load(language)
    return dict(zip(data["Texts"]["keys"], data["Texts"]["values"]))


def write(language, pairs, anchor):
    """Sets each (id, text) of `pairs`; a new id goes after the one before it, the first new one
    after `anchor` (or at the end when the file lacks it)."""
    path, data = load(language)
    keys, values = data["Texts"]["keys"], data["Texts"]["values"]
    at = keys.index(anchor) + 1 if anchor in keys else len(keys)
    for key, text in pairs:
        if key in keys:
            values[keys.index(key)] = text
            at = keys.index(key) + 1
        else:
            keys.insert(at, key)
            values.insert(at, text)
            at += 1
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")
