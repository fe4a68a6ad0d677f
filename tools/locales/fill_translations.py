#!/usr/bin/env python3
"""Puts translated texts into the locale files (assets/Data/Locales/<Language>.json).

    fill_translations.py           write the texts of fill_translations.json into the files
    fill_translations.py --check   write nothing; fail when a file holds another text for one of
                                   the ids listed there

fill_translations.json maps a language to {id: text}. Only the values of ids already in a file
are changed: no id is added, removed or moved, so other tools' and branches' ids stay where they
are. An id listed there that a file lacks is an error, as is a text that loses or gains one of the
English text's placeholders ({0}, {1:00}, [User], line breaks).
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
LOCALES = os.path.join(REPO, "assets", "Data", "Locales")
DATA = os.path.join(HERE, "fill_translations.json")

PLACEHOLDER = re.compile(r"\{[^{}]*\}|\[[A-Za-z]+\]|\n|<[^<>]*>")


def placeholders(text):
    return sorted(PLACEHOLDER.findall(text))


def load(language):
    path = os.path.join(LOCALES, language + ".json")
    with open(path, encoding="utf-8") as f:
        return path, json.load(f)


def apply(language, wanted, english, write):
    """Returns the problems found and how many values differ from the wanted ones."""
    path, data = load(language)
    texts = data["Texts"]
    index = {key: i for i, key in enumerate(texts["keys"])}
    problems, changed = [], 0
    for key, text in wanted.items():
        if key not in index:
            problems.append(f"{language}: no id {key!r} in the file")
            continue
        if key in english and placeholders(text) != placeholders(english[key]):
            problems.append(f"{language}: {key!r} placeholders differ from English: {text!r}")
            continue
        if texts["values"][index[key]] != text:
            changed += 1
            texts["values"][index[key]] = text
    if write and changed and not problems:
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")
    return problems, changed


def main(argv):
    check = "--check" in argv
    with open(DATA, encoding="utf-8") as f:
        table = json.load(f)
    _, english_data = load("English")
    english = dict(zip(english_data["Texts"]["keys"], english_data["Texts"]["values"]))
    problems = []
    for language in sorted(table):
        found, changed = apply(language, table[language], english, write=not check)
        problems += found
        if check and changed:
            problems.append(f"{language}: {changed} texts differ from fill_translations.json")
        elif not check:
            print(f"{language}: {changed} texts written")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
