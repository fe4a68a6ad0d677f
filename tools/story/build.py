#!/usr/bin/env python3
"""Writes the dialogue asset and puts the story and quest texts into the locale files.

    build.py                 the asset, English, and every language that has tools/story/tr/<Language>.txt
    build.py --list          prints every text id with its English text

Only the story's own ids are touched: an id already in a locale file gets the new text in place,
a new id is appended at the end; every other key stays as it is.
"""

import os
import sys

import storylib


def insert(language, texts):
    path, data = storylib.load_locale(language)
    keys, values = data["Texts"]["keys"], data["Texts"]["values"]
    index = {k: i for i, k in enumerate(keys)}
    for key, value in texts:
        if key in index:
            values[index[key]] = value
        else:
            index[key] = len(keys)
            keys.append(key)
            values.append(value)
    storylib.save_json(path, data)


def main(argv):
    english = storylib.english_texts()
    if "--list" in argv:
        for key, value in english:
            print("%s = %s" % (key, value))
        return 0
    dialogues, _ = storylib.read_english()
    storylib.save_json(storylib.DIALOGUES_JSON, storylib.asset_of(dialogues))
    insert("English", english)
    done = ["English"]
    for language in storylib.languages():
        if language != "English" and os.path.exists(os.path.join(storylib.TR_DIR, language + ".txt")):
            texts = storylib.read_translation(language)
            insert(language, [(k, texts[k]) for k, _ in english])
            done.append(language)
    print("dialogues: %d, texts: %d, languages: %s" % (len(dialogues), len(english), " ".join(done)))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except storylib.StoryError as e:
        print("build.py: %s" % e, file=sys.stderr)
        sys.exit(1)
